// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Leaving the budget window: the closing question with Yes, No, Cancel and a failing save, the
// return to the main menu with its question, the exit request, help and About.

#include "tests/budget/BudgetTestWindow.h"

#include "toolkit/Application.h"

#include <QFile>

using namespace Qt::StringLiterals;
using toolkit::Answer;

namespace {

// Checks what each answer to the save question does to the window, the file and the clipboard,
// both when the window closes and when it returns to the main menu. A test first queues the
// answers and file choices in the order the dialogs will ask for them, then closes the window or
// clicks a menu item, and last reads the recorded dialogs. The two question texts differ in
// wording and quotation marks and are compared exactly, so neither can stand in for the other.
const QString closingQuestion = u"Сохранить изменения в файле в \"Таблице Бюджет\"?"_s;
const QString returnQuestion = u"Сохранить изменения в файле в \"Таблице \"Бюджет\"?"_s;

} // namespace

class BudgetQuestionsTest : public BudgetTest
{
protected:
    void SetUp() override
    {
        BudgetTest::SetUp();
        // One purchase plus the row for new entries makes the two rows that the failed save must
        // leave. The clipboard text is a marker: a test sees from it whether the command emptied
        // the clipboard.
        fill({purchase(u"10"_s, u"2"_s)});
        t.clipboard.setText(u"kept"_s);
    }
    // The closing question as the title bar's close button asks it; true when it closed.
    bool closeWindow() const
    {
        // A refused close leaves the window visible, so visibility tells whether the answer let it
        // go.
        window->close();
        return !window->isVisible();
    }
    // Counts dialogs of all kinds in the order shown: after Yes, 0 is the question and 1 the save
    // dialog.
    const toolkit::ShownDialog &shown(int i) const { return t.dialogs.transcript().at(size_t(i)); }
};

TEST_F(BudgetQuestionsTest, NoClosesAndLeavesTheClipboard)
{
    t.dialogs.answer(Answer::No);
    EXPECT_TRUE(closeWindow());
    const toolkit::Message &box = shown(0).message;
    EXPECT_EQ(box.text, closingQuestion);
    EXPECT_EQ(box.caption, u"Внимательно!"_s);
    EXPECT_EQ(box.buttons, toolkit::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, toolkit::Icon::Exclamation);
    EXPECT_EQ(t.clipboard.text(), u"kept"_s);
}

TEST_F(BudgetQuestionsTest, CancelKeepsTheWindowAndEmptiesTheClipboard)
{
    t.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(closeWindow());
    // The clipboard is emptied although the window stays; of the three answers only No spares it.
    EXPECT_TRUE(t.clipboard.isEmpty());
}

TEST_F(BudgetQuestionsTest, YesSavesUnderTheProposedTitleAndCloses)
{
    t.dialogs.answer(Answer::Yes).chooseFile(path(u"b.txt"_s));
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(shown(1).kind, toolkit::ShownDialog::SaveFile);
    EXPECT_EQ(shown(1).file.fileName, u"Таблица \"Бюджет\""_s);
    EXPECT_TRUE(QFile::exists(path(u"b.txt"_s)));
    EXPECT_TRUE(t.clipboard.isEmpty());
}

TEST_F(BudgetQuestionsTest, YesAndACancelledSaveDialogKeepTheWindow)
{
    t.dialogs.answer(Answer::Yes).cancelFile();
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(t.clipboard.isEmpty());
}

TEST_F(BudgetQuestionsTest, AFailedSaveKeepsTheWindowOpen)
{
    // The folder does not exist, so the save fails after a file was chosen; closing then would
    // lose the purchase.
    t.dialogs.answer(Answer::Yes).chooseFile(path(u"no/such/folder/b.txt"_s));
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(t.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
    EXPECT_EQ(grid().rowCount(), 2);
}

TEST_F(BudgetQuestionsTest, ExitRequestAsksAndACancelKeepsTheProgramRunning)
{
    t.dialogs.answer(Answer::Cancel);
    click("закрытьПрограммуToolStripMenuItem");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(t.dialogs.messages(), QStringList{closingQuestion});
}

class BudgetReturnTest : public BudgetQuestionsTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that no part of the setup runs with services that lack the
        // factory. Each call makes a new plain form and records it, which lets a test count the
        // returns.
        t.services.makeMainMenu = [this](toolkit::Services &) {
            menus.push_back(new toolkit::Form);
            return menus.back();
        };
        BudgetQuestionsTest::SetUp();
    }
    void TearDown() override
    {
        BudgetQuestionsTest::TearDown();
        // The fixture deletes the forms it recorded, so nothing else may delete them.
        qDeleteAll(menus);
    }
    std::vector<toolkit::Form *> menus;
};

TEST_F(BudgetReturnTest, ReturnShowsTheMainMenuThenAsksAndSavesOnYes)
{
    t.dialogs.answer(Answer::Yes).chooseFile(path(u"r.txt"_s));
    click("вернутьсяВМенюToolStripMenuItem");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0]->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(t.dialogs.messages(), QStringList{returnQuestion});
    EXPECT_EQ(shown(1).file.fileName, u"Таблица \"Бюджет\""_s);
    EXPECT_TRUE(QFile::exists(path(u"r.txt"_s)));
    // Unlike Yes on closing, Yes on returning leaves the clipboard as it was.
    EXPECT_EQ(t.clipboard.text(), u"kept"_s);
}

TEST_F(BudgetReturnTest, NoCancelAndAFailedSaveLeaveTheWindowHidden)
{
    t.dialogs.answer(Answer::No)
        .answer(Answer::Cancel)
        .answer(Answer::Yes)
        .chooseFile(path(u"none/r.txt"_s));
    // Click 1 takes No, click 2 Cancel, click 3 Yes with a path that cannot be written. The menu
    // item still works on the hidden window, and each click makes another menu, hence three; only
    // the last click adds a message.
    for (int i = 0; i < 3; ++i) {
        click("вернутьсяВМенюToolStripMenuItem");
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(menus.size(), 3u);
    EXPECT_EQ(t.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
}

TEST_F(BudgetQuestionsTest, HelpAndAboutArePlainMessages)
{
    click("помощьToolStripMenuItem");
    click("оПрограммеToolStripMenuItem1");
    const QStringList messages = t.dialogs.plainMessages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(
        messages[0].startsWith(u"Таблица \"Бюджет\" помогает следить за всеми расходами"_s));
    EXPECT_TRUE(messages[0].contains(u"378,65"_s));
    EXPECT_TRUE(messages[0].contains(u"\"Новый расчёт\""_s));
    EXPECT_TRUE(messages[1].contains(u"Зоремка"_s));
    EXPECT_TRUE(shown(0).message.caption.isEmpty());
}
