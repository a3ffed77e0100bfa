// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Opening budget files that an office suite wrote (tests/budget/files, made from the .ods sheets
// beside them): tab-separated text with a quoted line break, a sheet of four columns, and the
// same sheet in Windows-1251. The open goes through the window's own menu item and open dialog.
//
// The sheets were typed into the office suite and saved with
//   soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76' SHEET.ods
// (tab, quotes around a field that needs them, UTF-8), or with 9,34,34 for Windows-1251.

#include "tests/budget/BudgetTestWindow.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(ZOREMKA_SOURCE_DIR "/tests/budget/files/") + QString::fromUtf8(name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The two purchases of the note sheet that have no line break, as the window shows them.
const std::vector<QString> bread{u"19.12.2024"_s, u"хлеб"_s, u"45,5"_s, u"2"_s,
                                 u"91"_s,         QString(), u"1000"_s};
const std::vector<QString> cheese{u"21.12.2024"_s, u"сыр"_s,  u"410"_s, u"1"_s,
                                  u"410"_s,        QString(), QString()};

} // namespace

class BudgetForeignFilesTest : public BudgetTest
{
protected:
    void open(const QString &file)
    {
        t.dialogs.chooseFile(file);
        click("открытьToolStripMenuItem");
    }
};

TEST_F(BudgetForeignFilesTest, AFourColumnSheetSaysWhyItsLinesWereLeftOut)
{
    open(fixture("four-columns.txt"));
    EXPECT_EQ(grid().rowCount(), 1); // only the row for new entries
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Не прочитано строк файла: 4 (первая из них — строка 1). В строке "
                          u"таблицы должно быть не меньше 7 полей, разделённых знаком табуляции, "
                          u"а в этих строках их меньше."_s});
}

TEST_F(BudgetForeignFilesTest, AQuotedLineBreakLeavesOutItsTwoLinesAndSaysSo)
{
    open(fixture("note-line-break.txt"));
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(rowTexts(0), bread);
    EXPECT_EQ(rowTexts(1), cheese);
    EXPECT_EQ(field("textBox3")->text(), u"1000"_s);
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Не прочитано строк файла: 2 (первая из них — строка 2). В строке "
                          u"таблицы должно быть не меньше 7 полей, разделённых знаком табуляции, "
                          u"а в этих строках их меньше."_s});
}

TEST_F(BudgetForeignFilesTest, AFileWrittenTheProgramsWayOpensWithoutAMessage)
{
    const QString path = dir.filePath(u"own.txt"_s);
    fill({bread, cheese});
    t.dialogs.chooseFile(path);
    click("сохранитьToolStripMenuItem");
    MyForm2 next(t.services);
    next.show();
    t.dialogs.chooseFile(path);
    next.findChild<QAction *>(u"открытьToolStripMenuItem"_s)->trigger();
    EXPECT_EQ(next.findChild<toolkit::Grid *>(u"dataGridView1"_s)->rowCount(), 3);
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
}

TEST_F(BudgetForeignFilesTest, AWindows1251FileOpensAsTheUtf8OneAndIsSavedAsUtf8)
{
    open(fixture("note-line-break-cp1251.txt"));
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(rowTexts(0), bread);
    EXPECT_EQ(rowTexts(1), cheese);
    EXPECT_EQ(t.dialogs.plainMessages().size(), 1); // the note's two lines

    const QString saved = dir.filePath(u"saved.txt"_s);
    t.dialogs.chooseFile(saved);
    click("сохранитьToolStripMenuItem");
    EXPECT_EQ(contents(saved),
              "19.12.2024\tхлеб\t45,5\t2\t91\t\t1000\t\r\n"
              "21.12.2024\tсыр\t410\t1\t410\t\t\t\r\n"
              "\t\t\t\t\t\t\t\r\n"_ba);
}
