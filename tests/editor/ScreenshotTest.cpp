// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A picture of the editor window with formatted Cyrillic text, kept as a build artefact (and for
// the README), showing the menu bar, the found words and the marked ones in their colours.

#include "tests/editor/EditorFixture.h"

#include "editor/RichTextArea.h"
#include "resources/Resources.h"
#include "tests/support/Pictures.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace editor_tests {
namespace {

TEST_F(EditorWindow, APictureShowsTheMenuBarTheFoundWordsAndTheMarkedOnesInTheirColours)
{
    QTextCursor cursor(&document());
    QTextCharFormat title;
    title.setFontFamilies({u"Times New Roman"_s});
    title.setFontPointSize(22);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0x1f, 0x4e, 0x9a));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(u"Дневник путешествия"_s, title);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(u"Сегодня мы поднялись на перевал и увидели "_s);
    QTextCharFormat marked;
    marked.setBackground(QColor(Qt::yellow));
    marked.setFontItalic(true);
    cursor.insertText(u"озеро, синее как небо"_s, marked);
    cursor.insertText(u". Вечером — костёр и чай с травами, а завтра — спуск с перевала. "_s,
                      QTextCharFormat());
    window->findChild<editor::RichTextArea *>(u"richTextBox1"_s)
        ->insertPicture(resources::editorIcon().pixmap(64).toImage());
    cursor.insertBlock();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    red.setFontUnderline(true);
    cursor.insertText(u"Не забыть: купить карту и батарейки."_s, red);
    window->findChild<QLineEdit *>(u"textBox1"_s)->setText(u"перевал"_s);
    click(u"button1"_s);
    click(u"button3"_s);

    const QImage shot = window->grab().toImage();
    const QString folder = QStringLiteral(ZOREMKA_ARTIFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(shot.save(folder + u"/editor.png"_s));

    ASSERT_FALSE(shot.isNull());
    // Where a person looks: the Aqua menu bar; in the text the found "перевал" on GreenYellow
    // (the last one found stays selected) and the marked words on yellow.
    auto &text = *window->findChild<QWidget *>(u"richTextBox1"_s);
    EXPECT_EQ(testing_support::mainColourOf(shot, *window,
                                            *window->findChild<QWidget *>(u"menuStrip1"_s)),
              QColor(u"aqua"_s));
    EXPECT_GT(testing_support::pixelsOf(shot, *window, text, QColor(u"greenyellow"_s)), 100);
    EXPECT_GT(testing_support::pixelsOf(shot, *window, text, QColor(Qt::yellow)), 500);
}

} // namespace
} // namespace editor_tests
