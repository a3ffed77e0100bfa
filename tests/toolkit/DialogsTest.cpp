// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The real dialogs behind Dialogs, driven by a timer that answers each modal as it opens (a
// modal the script does not expect is rejected and fails the test, so nothing hangs), and the
// pure helpers for the filter notation and the save dialog's extension.

#include "toolkit/Dialogs.h"

#include "tests/support/TestServices.h"
#include "tests/toolkit/ModalScript.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace toolkit;
using testing_support::ModalScript;
using namespace Qt::StringLiterals;

namespace {

// Clicks a button the way a person would, which closes the box with that answer. It returns void
// because ASSERT_NE requires that; a failed check leaves this helper, not the test that called it.
void clickButton(QMessageBox *box, QMessageBox::StandardButton which)
{
    QAbstractButton *button = box->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

// What the dialog's OK button does (QFileDialog::accept is protected).
void accept(QFileDialog *dialog)
{
    // Goes through the base class, where accept() is public. The function is virtual, so
    // QFileDialog's own version still runs with its checks and may leave the dialog open.
    static_cast<QDialog *>(dialog)->accept();
}

// Types into the name box (selectFile leaves a box that has the focus alone).
void typeName(QFileDialog *dialog, const QString &name)
{
    // The object name belongs to Qt's own file dialog. A native dialog has no such child, so the
    // tests depend on Qt's dialog being used.
    auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// One message box: what is asked for, how Qt's box must look, which button is pressed and which
// answer must come back.
struct BoxCase
{
    Message message;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    Answer expected;
};

TEST(QtDialogs, messageBoxesShowTheirTextCaptionButtonsAndIcon)
{
    const BoxCase cases[] = {
        {{u"Ошибка сохранения файла"_s, {}, Buttons::Ok, Icon::None},
         QMessageBox::Ok,
         QMessageBox::NoIcon,
         QMessageBox::Ok,
         Answer::Ok},
        {{u"Закрыть программу?"_s, u"Выход"_s, Buttons::YesNo, Icon::Question},
         QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question,
         QMessageBox::No,
         Answer::No},
        {{u"Сохранить изменения?"_s, u"Внимательно!"_s, Buttons::YesNoCancel, Icon::Exclamation},
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning,
         QMessageBox::Cancel,
         Answer::Cancel},
        {{u"Сохранить изменения?"_s, u"Внимательно!"_s, Buttons::YesNoCancel, Icon::Exclamation},
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning,
         QMessageBox::Yes,
         Answer::Yes},
        {{u"<b>не разметка</b>"_s, u"Ошибка"_s, Buttons::Ok, Icon::Error},
         QMessageBox::Ok,
         QMessageBox::Critical,
         QMessageBox::Ok,
         Answer::Ok},
    };
    QtDialogs dialogs;
    for (const BoxCase &c : cases) {
        ModalScript script;
        // The reply has to be queued before show(), which doesn't return until the box is closed.
        // The lambda runs inside that call, so capturing locals by reference is sound.
        script.then<QMessageBox>([&](QMessageBox *box) {
            EXPECT_EQ(box->text(), c.message.text);
            // With plain text, a message that happens to look like markup, such as "<b>не
            // разметка</b>", appears letter for letter.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->windowTitle(),
                      c.message.caption.isEmpty() ? u"Зоремка"_s : c.message.caption);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->icon(), c.icon);
            clickButton(box, c.press);
        });
        EXPECT_EQ(dialogs.show(c.message), c.expected) << c.message.text.toStdString();
    }
}

// Without a caption, the desktop would title the box with the executable's name "zoremka": it
// shows the program's name.
TEST(QtDialogs, aPlainBoxHasNoCaptionAndNoIcon)
{
    QtDialogs dialogs;
    ModalScript script;
    script.then<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), u"Зоремка"_s);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // Ends the box with a result code directly, without going through a button.
        box->done(QMessageBox::Ok);
    });
    dialogs.message(u"Содержимое не может быть пустым"_s);
}

TEST(QtDialogs, boxesAreOwnedByTheTopWindowAndStayAboveAnAlwaysOnTopOne)
{
    // Three windows made in this order let the test tell the rules of owner() apart: the
    // always-on-top one is neither the first nor the last, so picking it can't be an accident of
    // creation order.
    QWidget plain;
    plain.show();
    QWidget onTop(nullptr, Qt::WindowStaysOnTopHint);
    onTop.show();
    QWidget later;
    later.show();
    QApplication::setActiveWindow(nullptr);
    // Some platforms keep a window active whatever is asked. The rules for the case without an
    // active window can't be tried there, so the test is skipped, not failed.
    if (QApplication::activeWindow()) {
        GTEST_SKIP() << "the platform keeps a window active";
    }
    // With no active window the always-on-top window is the one on top.
    EXPECT_EQ(QtDialogs::owner(), &onTop);

    QtDialogs dialogs;
    {
        ModalScript script;
        script.then<QMessageBox>([&](QMessageBox *box) {
            EXPECT_EQ(box->parentWidget(), &onTop);
            // The box takes over the flag from its owner; an ordinary box could open behind the
            // always-on-top window and block the program unseen.
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_EQ(QtDialogs::owner(), box); // a box asked from inside a box is owned by it
            clickButton(box, QMessageBox::Yes);
        });
        EXPECT_EQ(dialogs.askYesNo(u"Вопрос"_s, u"Заголовок"_s), Answer::Yes);
    }

    // A hidden window no longer counts as an owner, even though it still exists and has the flag.
    onTop.hide();
    EXPECT_EQ(QtDialogs::owner(), &later); // else the window made last
    ModalScript script;
    script.then<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->parentWidget(), &later);
        // The flag follows the present owner, so a box over an ordinary window doesn't stay above
        // other programs.
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        box->done(QMessageBox::Ok);
    });
    dialogs.message(u"Текст"_s);
}

TEST(QtDialogs, ownerIsTheActiveWindowWhenThereIsOne)
{
    QWidget first;
    first.show();
    // An always-on-top window is there as a rival, to show that the active window goes before it.
    QWidget second(nullptr, Qt::WindowStaysOnTopHint);
    second.show();
    QApplication::setActiveWindow(&first);
    if (QApplication::activeWindow() != &first) {
        GTEST_SKIP() << "the platform does not activate windows";
    }
    EXPECT_EQ(QtDialogs::owner(), &first);
}

// Gives each test a temporary folder with three existing files and puts the current folder back
// afterwards, since the dialogs and the tests change it for the whole process.
class FileDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedCurrent = QDir::currentPath();
        for (const QString &name : {u"письмо.txt"_s, u"таблица.rtf"_s, u"old.rtf"_s}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The known content lets a test show later that choosing a file for saving didn't
            // write to it.
            file.write("old");
        }
    }
    // Runs before m_dir is destroyed and its folder removed, so the process doesn't stay in a
    // folder that is gone.
    void TearDown() override { QDir::setCurrent(m_savedCurrent); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Gives a null string when the file can't be opened, so a missing file also fails a comparison
    // with "old".
    static QString content(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_savedCurrent;
    QtDialogs m_dialogs;
};

TEST_F(FileDialogs, openShowsTheFiltersAndReturnsTheChosenFile)
{
    FileRequest request;
    // The blanks around the separators are part of the case: the names the dialog shows must come
    // out trimmed.
    request.filter = u"Текстовые файлы(*.txt)|*.txt |RTF файлы(*.rtf)|*.rtf| Все файлы(*.*)|*.*"_s;
    // Counted from 1, so 2 selects the RTF entry.
    request.filterIndex = 2;
    request.fileName = u"openFileDialog1"_s;
    request.restoreDirectory = true;
    // The request names no folder, so the dialog is expected to open in the current one.
    QDir::setCurrent(m_dir.path());

    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        // The tests look for child widgets inside the dialog, which works with Qt's own dialog and
        // not with a native one.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(
            dialog->nameFilters(),
            QStringList({u"Текстовые файлы(*.txt)"_s, u"RTF файлы(*.rtf)"_s, u"Все файлы(*.*)"_s}));
        EXPECT_EQ(dialog->selectedNameFilter(), u"RTF файлы(*.rtf)"_s);
        EXPECT_EQ(QDir(dialog->directory()), QDir(m_dir.path()));
        typeName(dialog, path(u"таблица.rtf"_s));
        accept(dialog);
    });
    EXPECT_EQ(m_dialogs.openFile(request), path(u"таблица.rtf"_s));
    // On acceptance the request itself is updated with the full path, replacing the name that was
    // proposed.
    EXPECT_EQ(request.fileName, path(u"таблица.rtf"_s));
    EXPECT_EQ(request.filterIndex, 2);
}

TEST_F(FileDialogs, aFileRefusedByTheFileOkCheckKeepsTheDialogOpen)
{
    QStringList checked;
    FileRequest request;
    // Called with the full path when a file is accepted; returning false refuses the file. It
    // records the bare names, so that the test can check the calls and their order.
    request.fileOk = [&](const QString &file) {
        checked << QFileInfo(file).fileName();
        return file.endsWith(u".rtf"_s);
    };
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        typeName(dialog, path(u"письмо.txt"_s));
        accept(dialog);
        // accept() has already returned here: the refusal of the .txt file left the same dialog
        // open for a second try.
        EXPECT_TRUE(dialog->isVisible());
        typeName(dialog, path(u"таблица.rtf"_s));
        accept(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(m_dialogs.openFile(request), path(u"таблица.rtf"_s));
    EXPECT_EQ(checked, QStringList({u"письмо.txt"_s, u"таблица.rtf"_s}));
}

TEST_F(FileDialogs, severalFilesMayBeSelectedWhereAskedAndTheFirstIsChosen)
{
    QStringList checked;
    FileRequest request;
    request.multiSelect = true;
    request.fileOk = [&](const QString &file) {
        checked << QFileInfo(file).fileName();
        return true;
    };
    QDir::setCurrent(m_dir.path());
    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(m_dir.path());
        // Names in quotes with a blank between them are the file dialog's notation for several
        // files. They are relative, hence the setDirectory() before.
        typeName(dialog, u"\"таблица.rtf\" \"письмо.txt\""_s);
        accept(dialog);
    });
    EXPECT_EQ(m_dialogs.openFile(request), path(u"таблица.rtf"_s));
    // Two files were selected, but the check is asked about the first one alone, the same one that
    // is returned.
    EXPECT_EQ(checked, QStringList{u"таблица.rtf"_s});

    // A fresh request, to show that selecting several files is off unless asked for.
    FileRequest single;
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        dialog->reject();
    });
    EXPECT_EQ(m_dialogs.openFile(single), std::nullopt);
}

TEST_F(FileDialogs, cancelLeavesTheRequestAsItWas)
{
    // Both values differ from what a new request would be expected to hold after a choice, so a
    // cancelled dialog that wrote anything back would show.
    FileRequest request;
    request.fileName = u"Текстовый редактор"_s;
    request.filterIndex = 3;
    ModalScript script;
    script.then<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(m_dialogs.saveFile(request), std::nullopt);
    EXPECT_EQ(request.fileName, u"Текстовый редактор"_s);
    EXPECT_EQ(request.filterIndex, 3);
}

TEST_F(FileDialogs, currentFolderIsRestoredOnlyWhenAsked)
{
    const QString elsewhere = QDir::tempPath();
    for (const bool restore : {true, false}) {
        // Set anew in each pass, because the dialog may move the current folder and the result is
        // measured against this start.
        QDir::setCurrent(elsewhere);
        FileRequest request;
        request.restoreDirectory = restore;
        ModalScript script;
        script.then<QFileDialog>([&](QFileDialog *dialog) {
            typeName(dialog, path(u"письмо.txt"_s));
            accept(dialog);
        });
        ASSERT_TRUE(m_dialogs.openFile(request).has_value());
        // Without the request to restore, the current folder becomes that of the chosen file; with
        // it, the folder from before the dialog comes back.
        EXPECT_EQ(QDir(QDir::currentPath()), QDir(restore ? elsewhere : m_dir.path()))
            << "restoreDirectory " << restore;
    }
}

TEST_F(FileDialogs, saveAddsTheChosenTypesExtensionAndKeepsTheLastName)
{
    FileRequest request;
    // The third entry's label says (*.*) while its pattern is *.csv. This checks that the
    // extension comes from the pattern, not from the label.
    request.filter = u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|"
                     u"Все файлы(*.*)|*.*"_s;
    request.filterIndex = 2;
    // A proposed name with a path also decides the folder in which the dialog opens.
    request.fileName = path(u"Бюджет"_s);

    ModalScript script;
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The label doesn't contain the real pattern, so that is appended; Qt takes the pattern
        // from the last parentheses.
        EXPECT_EQ(dialog->nameFilters().at(2), u"CSV(*.*) (*.csv)"_s);
        EXPECT_EQ(QDir(dialog->directory()), QDir(m_dir.path()));
        accept(dialog); // the proposed name, typed without an extension
    });
    // The name had no extension, and type 2 is *.rtf, so "Бюджет" becomes "Бюджет.rtf". No such
    // file exists yet, so no question about replacing comes up.
    EXPECT_EQ(m_dialogs.saveFile(request), path(u"Бюджет.rtf"_s));
    EXPECT_EQ(request.fileName, path(u"Бюджет.rtf"_s));

    // The next showing proposes the last name; another type gives its own extension.
    script.then<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(QDir(dialog->directory()), QDir(m_dir.path()));
        dialog->selectNameFilter(dialog->nameFilters().at(2));
        typeName(dialog, u"выгрузка"_s);
        accept(dialog);
    });
    EXPECT_EQ(m_dialogs.saveFile(request), path(u"выгрузка.csv"_s));
    // The type chosen in the dialog is written back counted from 1: entry 2 of Qt's list, which
    // starts at 0, is index 3 here.
    EXPECT_EQ(request.filterIndex, 3);
}

TEST_F(FileDialogs, saveAsksBeforeReplacingAnExistingFile)
{
    FileRequest request;
    request.filter = u"RTF файлы(*.rtf)|*.rtf"_s;
    ModalScript script;
    // The replies are nested: accept() in the first one opens the question about replacing, the
    // next reply answers it, and then the first one goes on. So the order of the queue is that in
    // which the dialogs open, not that in which they close.
    script
        .then<QFileDialog>([&](QFileDialog *dialog) {
            // Typed without an extension: the question must be about "old.rtf", the name after the
            // extension is added, as "old" itself doesn't exist.
            typeName(dialog, path(u"old"_s));
            accept(dialog); // answered No below: the dialog stays open
            EXPECT_TRUE(dialog->isVisible());
            typeName(dialog, path(u"old.rtf"_s));
            accept(dialog); // answered Yes below
        })
        .then<QMessageBox>([&](QMessageBox *box) {
            // The question shows the bare file name without its folder.
            EXPECT_EQ(box->text(),
                      u"old.rtf уже существует.\n"
                      u"Вы хотите заменить его?"_s);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            clickButton(box, QMessageBox::No);
        })
        .then<QMessageBox>([&](QMessageBox *box) { clickButton(box, QMessageBox::Yes); });
    EXPECT_EQ(m_dialogs.saveFile(request), path(u"old.rtf"_s));
    EXPECT_EQ(content(path(u"old.rtf"_s)), u"old"_s); // the dialog only chooses
}

// The dialog opens on the style of the text, and OK without a change gives it back: Qt looks the
// style up by its Russian name, which no installed face has.
TEST(QtDialogs, fontDialogOpensOnThePresetStyleAndReturnsIt)
{
    QtDialogs dialogs;
    // fonts-dejavu-core has no oblique DejaVu Sans.
    const std::pair<QString, std::vector<bool>> families[] = {
        {u"Liberation Serif"_s, {false, true}},
        {u"Liberation Sans"_s, {false, true}},
        {u"DejaVu Sans"_s, {false}},
    };
    for (const auto &[family, slants] : families) {
        for (const bool bold : {false, true}) {
            for (const bool italic : slants) {
                FontRequest request;
                request.font = QFont(family, 12);
                request.font.setBold(bold);
                request.font.setItalic(italic);
                // Names the combination in failure messages, which would otherwise look alike in
                // the ten runs.
                const std::string what
                    = family.toStdString() + (bold ? " bold" : "") + (italic ? " italic" : "");
                ModalScript script;
                script.then<QDialog>([&](QDialog *dialog) {
                    // The modal is a plain QDialog with Qt's font dialog embedded as a child, so
                    // the script waits for QDialog and looks inside it.
                    auto *fonts = dialog->findChild<QFontDialog *>();
                    ASSERT_NE(fonts, nullptr);
                    EXPECT_EQ(fonts->currentFont().family(), family) << what;
                    EXPECT_EQ(fonts->currentFont().bold(), bold) << what;
                    EXPECT_EQ(fonts->currentFont().italic(), italic) << what;
                    // Accepted without touching anything, so the font that comes back must be the
                    // preset one.
                    dialog->accept();
                });
                const auto choice = dialogs.pickFont(request);
                ASSERT_TRUE(choice.has_value()) << what;
                EXPECT_EQ(choice->font.bold(), bold) << what;
                EXPECT_EQ(choice->font.italic(), italic) << what;
                EXPECT_EQ(choice->font.pointSize(), 12) << what;
            }
        }
    }
}

TEST(QtDialogs, fontDialogPresetsFontAndColourAndReturnsBoth)
{
    FontRequest request;
    request.font = QFont(u"DejaVu Sans"_s, 12);
    request.color = QColor(Qt::red);
    request.showColor = true;
    request.showApply = true;

    QtDialogs dialogs;
    ModalScript script;
    script
        .then<QDialog>([&](QDialog *dialog) {
            EXPECT_EQ(dialog->objectName(), u"fontDialog"_s);
            auto *fonts = dialog->findChild<QFontDialog *>();
            ASSERT_NE(fonts, nullptr);
            EXPECT_EQ(fonts->currentFont().pointSize(), 12);
            QFont chosen(u"DejaVu Sans"_s, 14);
            chosen.setBold(true);
            // A style name goes with the bold flag, because picking from the style list sets both;
            // the returned font must still be bold.
            chosen.setStyleName(u"Bold"_s); // as picked in the list of the family's styles
            fonts->setCurrentFont(chosen);

            auto *colorButton = dialog->findChild<QPushButton *>(u"colorButton"_s);
            ASSERT_NE(colorButton, nullptr);
            // Opens the colour dialog, which is modal: the call returns after the second reply
            // below has accepted blue.
            colorButton->click(); // answered below

            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons->button(QDialogButtonBox::Apply), nullptr);
            // Apply must leave the dialog open, so that OK can still end it.
            buttons->button(QDialogButtonBox::Apply)->click();
            EXPECT_TRUE(dialog->isVisible()) << "Apply has no effect";
            buttons->button(QDialogButtonBox::Ok)->click();
        })
        .then<QColorDialog>([](QColorDialog *colors) {
            // The colour dialog starts from the colour in the request, not from a default.
            EXPECT_EQ(colors->currentColor(), QColor(Qt::red));
            colors->setCurrentColor(QColor(Qt::blue));
            colors->accept();
        });
    const auto choice = dialogs.pickFont(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->font.pointSize(), 14);
    EXPECT_TRUE(choice->font.bold());
    EXPECT_EQ(choice->color, QColor(Qt::blue));
}

TEST(QtDialogs, fontDialogWithoutColourOrApplyAndCancelled)
{
    FontRequest request;
    request.font = QFont(u"DejaVu Sans"_s, 10);
    request.color = QColor(Qt::darkGreen);
    // Leaves out the colour button. The request still carries a colour, which must come back
    // unchanged in the choice.
    request.showColor = false;

    QtDialogs dialogs;
    ModalScript script;
    script
        .then<QDialog>([](QDialog *dialog) {
            EXPECT_EQ(dialog->findChild<QPushButton *>(u"colorButton"_s), nullptr);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // Apply wasn't asked for in this request, so the button must be missing altogether.
            EXPECT_EQ(buttons->button(QDialogButtonBox::Apply), nullptr);
            buttons->button(QDialogButtonBox::Ok)->click();
        })
        .then<QDialog>([](QDialog *dialog) {
            // Escape in the font lists cancels the whole dialog.
            QTest::keyClick(dialog->findChild<QFontDialog *>()->focusWidget(), Qt::Key_Escape);
            // The font dialog is embedded, so Escape could close just that inner part and leave an
            // empty frame; the outer dialog has to go.
            EXPECT_FALSE(dialog->isVisible());
        });
    const auto choice = dialogs.pickFont(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->color, QColor(Qt::darkGreen));
    EXPECT_EQ(choice->font.pointSize(), 10);
    // Cancelling gives no choice at all, not the font that was preset.
    EXPECT_EQ(dialogs.pickFont(request), std::nullopt);
}

TEST(QtDialogs, colourDialogIsNewEachTime)
{
    QtDialogs dialogs;
    ModalScript script;
    script
        .then<QColorDialog>([](QColorDialog *colors) {
            EXPECT_TRUE(colors->testOption(QColorDialog::DontUseNativeDialog));
            colors->setCurrentColor(QColor(u"#336699"_s));
            colors->accept();
        })
        .then<QColorDialog>([](QColorDialog *colors) {
            // The first dialog returned #336699, yet the second starts at black: no colour is
            // carried over from one showing to the next.
            EXPECT_EQ(colors->currentColor(), QColor(Qt::black));
            colors->reject();
        });
    EXPECT_EQ(dialogs.pickColor(), QColor(u"#336699"_s));
    EXPECT_EQ(dialogs.pickColor(), std::nullopt);
}

TEST(FilterNotation, qtNameFilters)
{
    // The text is read as pairs of label and patterns. The patterns are appended in parentheses
    // unless the label has them already, and ";" becomes a blank, as Qt separates patterns. A
    // label without a pattern is dropped, so "A|*.a|B" gives one entry and "Без шаблона" none.
    const std::pair<QString, QStringList> cases[] = {
        {u"Текстовые файлы(*.txt)|*.txt |RTF файлы(*.rtf)|*.rtf| Все файлы(*.*)|*.*"_s,
         {u"Текстовые файлы(*.txt)"_s, u"RTF файлы(*.rtf)"_s, u"Все файлы(*.*)"_s}},
        {u"CSV(*.*)|*.csv"_s, {u"CSV(*.*) (*.csv)"_s}},
        {u"Рисунки|*.png;*.jpg"_s, {u"Рисунки (*.png *.jpg)"_s}},
        {u"|*.txt"_s, {u"(*.txt)"_s}},
        {u"Без шаблона"_s, {}},
        {u"A|*.a|B"_s, {u"A (*.a)"_s}},
        {QString(), {}},
    };
    for (const auto &[filter, expected] : cases) {
        EXPECT_EQ(qtNameFilters(filter), expected) << filter.toStdString();
    }
}

TEST(FilterNotation, extensionsForTheChosenType)
{
    const QString filter
        = u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|Все файлы(*.*)|*.*"_s;
    struct Case
    {
        QString name;
        QString filter;
        // Counted from 1, as in FileRequest; a value outside the list, such as 9, falls back to
        // the first type.
        int index;
        QString extension;
        QString result;
    };
    // The extension is that of the type's first pattern, so "*.png;*.jpg" gives ".png"; patterns
    // with a wildcard in that place give none. A name that has an extension keeps it. Dots in
    // folder names don't count: "/tmp/отчёт.2024/итог" still gets ".rtf". A final dot isn't
    // doubled, and ".profile" stays as it is.
    const Case cases[] = {
        {u"Бюджет"_s, filter, 1, u".txt"_s, u"Бюджет.txt"_s},
        {u"Бюджет"_s, filter, 2, u".rtf"_s, u"Бюджет.rtf"_s},
        {u"Бюджет"_s, filter, 3, u".csv"_s, u"Бюджет.csv"_s},
        {u"Бюджет"_s, filter, 4, {}, u"Бюджет"_s},
        {u"Бюджет"_s, filter, 9, u".txt"_s, u"Бюджет.txt"_s}, // outside the list: the first
        {u"Бюджет.doc"_s, filter, 2, u".rtf"_s, u"Бюджет.doc"_s},
        {u"/tmp/отчёт.2024/итог"_s, filter, 2, u".rtf"_s, u"/tmp/отчёт.2024/итог.rtf"_s},
        {u"/tmp/итог."_s, filter, 2, u".rtf"_s, u"/tmp/итог.rtf"_s},
        {u"/tmp/.profile"_s, filter, 2, u".rtf"_s, u"/tmp/.profile"_s},
        {u"Бюджет"_s, QString(), 1, {}, u"Бюджет"_s},
        {u"Бюджет"_s, u"Все|*"_s, 1, {}, u"Бюджет"_s},
        {u"Бюджет"_s, u"Рисунки|*.png;*.jpg"_s, 1, u".png"_s, u"Бюджет.png"_s},
        {u"Бюджет"_s, u"Шаблон|*.d?c"_s, 1, {}, u"Бюджет"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(extensionForFilter(c.filter, c.index), c.extension)
            << c.filter.toStdString() << " #" << c.index;
        // Checked apart from the extension, because the two can differ: for "Бюджет.doc" the type
        // offers ".rtf", but the name is left alone.
        EXPECT_EQ(withDefaultExtension(c.name, c.filter, c.index), c.result)
            << c.name.toStdString() << " #" << c.index;
    }
}

} // namespace
