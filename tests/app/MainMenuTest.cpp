// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The main menu window and the navigation protocol, driven through the real windows with
// scripted dialogs: opening tools, returning, the exit request and the exit question.

#include "app/MyForm.h"
#include "app/Startup.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestServices.h"
#include "toolkit/Application.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::expectScriptDone;
using testing_support::TestServices;
using toolkit::Answer;
using toolkit::Application;
using toolkit::Form;

namespace {

const QString exitQuestion = u"Вы действительно хотите выйти из этой программы?"_s;
const QString budgetReturnQuestion = u"Сохранить изменения в файле в \"Таблице \"Бюджет\"?"_s;
const QString budgetClosingQuestion = u"Сохранить изменения в файле в \"Таблице Бюджет\"?"_s;
const QString editorReturnQuestion = u"Сохранить изменения в файле в \"Текстовом редакторе\"?"_s;

struct MainMenu : testing::Test
{
    TestServices t;
    MyForm *start = nullptr;

    void SetUp() override
    {
        t.services.makeMainMenu = createMainMenu;
        showMainMenuWhenNoWindowIsLeft(t.services);
        start = new MyForm(t.services);
        start->setAttribute(Qt::WA_DeleteOnClose);
        start->show();
    }
    void TearDown() override
    {
        // Whatever a test left open goes without questions.
        for (Form *form : Application::openForms()) {
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->closeAgreed();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Application::setNoVisibleWindowHandler({});
    }

    static void click(Form *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    static void trigger(Form *window, const QString &name)
    {
        auto *action = window->findChild<QAction *>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        action->trigger();
    }
    static QList<Form *> visibleForms()
    {
        QList<Form *> visible;
        for (Form *form : Application::openForms()) {
            if (form->isVisible()) {
                visible << form;
            }
        }
        return visible;
    }
    static int countOf(const char *className)
    {
        int n = 0;
        for (Form *form : Application::openForms()) {
            n += QString::fromLatin1(form->metaObject()->className()) == QLatin1String(className);
        }
        return n;
    }
    // The window shown last, which is the visible one.
    static Form *visible()
    {
        const QList<Form *> shown = visibleForms();
        return shown.size() == 1 ? shown.front() : nullptr;
    }
};

} // namespace

TEST_F(MainMenu, startsWithTheStartWindowAloneAndItsSettings)
{
    EXPECT_EQ(visibleForms(), QList<Form *>{start});
    EXPECT_EQ(start->windowTitle(), u"Главное меню \"Зоремка\".           "_s);
    EXPECT_TRUE(start->windowFlags() & Qt::WindowStaysOnTopHint);
    // It opens at 1332 × 783 and may grow to 1350 × 830, both in the design's units (a 17 × 31
    // character cell), whatever cell the window's font really has: to the nearest pixel.
    const QSize opened = start->size();
    const QSize maximum = start->maximumSize();
    EXPECT_NEAR(opened.width(), 1332 * start->scaleX(), 0.5);
    EXPECT_NEAR(opened.height(), 783 * start->scaleY(), 0.5);
    EXPECT_NEAR(maximum.width(), 1350 * start->scaleX(), 0.5);
    EXPECT_NEAR(maximum.height(), 830 * start->scaleY(), 0.5);
    for (const char *name : {"button1", "button2", "button3", "button4"}) {
        EXPECT_NE(start->findChild<QPushButton *>(QString::fromLatin1(name)), nullptr) << name;
    }
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, theTitleBarCloseAsksTheExitQuestionNoKeepsYesEnds)
{
    t.dialogs.answer(Answer::No);
    start->close();
    EXPECT_TRUE(start->isVisible());
    ASSERT_EQ(t.dialogs.messages(), QStringList{exitQuestion});
    const toolkit::Message asked = t.dialogs.transcript().back().message;
    EXPECT_EQ(asked.caption, u"Вы уверены?"_s);
    EXPECT_EQ(asked.buttons, toolkit::Buttons::YesNo);
    EXPECT_EQ(asked.icon, toolkit::Icon::Question);

    t.dialogs.answer(Answer::Yes);
    start->close();
    EXPECT_TRUE(Application::openForms().isEmpty());
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, eachReturnLeavesOneMoreHiddenToolAndOneMoreMainMenu)
{
    click(start, "button3"); // budget
    EXPECT_EQ(countOf("MyForm2"), 1);
    EXPECT_FALSE(start->isVisible());
    t.dialogs.answer(Answer::No);
    trigger(visible(), u"вернутьсяВМенюToolStripMenuItem"_s);

    click(visible(), "button1"); // editor
    t.dialogs.answer(Answer::Cancel);
    trigger(visible(), u"возвратВОсновноеМенюToolStripMenuItem"_s);

    EXPECT_EQ(countOf("MyForm"), 3);
    EXPECT_EQ(countOf("MyForm1") + countOf("MyForm2"), 2);
    ASSERT_EQ(visibleForms().size(), 1);
    EXPECT_STREQ(visible()->metaObject()->className(), "MyForm");
    EXPECT_EQ(t.dialogs.messages(), (QStringList{budgetReturnQuestion, editorReturnQuestion}));
    expectScriptDone(t.dialogs);
}

// A hidden window is never shown again: it gives up its native window and the pictures painted
// into it, and keeps its widgets and their content.
TEST_F(MainMenu, hiddenWindowsLetTheirNativeWindowsGoAndKeepTheirContent)
{
    QApplication::processEvents();
    ASSERT_NE(start->windowHandle(), nullptr);
    click(start, "button3"); // budget
    Form *budget = visible();
    EXPECT_EQ(start->windowHandle(), nullptr);
    auto *limit = budget->findChild<QLineEdit *>(u"textBox3"_s);
    limit->setText(u"500"_s);
    t.dialogs.answer(Answer::No);
    trigger(budget, u"вернутьсяВМенюToolStripMenuItem"_s);
    EXPECT_EQ(budget->windowHandle(), nullptr);
    EXPECT_FALSE(budget->isVisible());
    EXPECT_EQ(limit->text(), u"500"_s);
    ASSERT_NE(visible(), nullptr);
    EXPECT_NE(visible()->windowHandle(), nullptr);
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, theExitRequestAsksEveryWindowInTheOrderFirstShown)
{
    click(start, "button3");
    t.dialogs.answer(Answer::No);
    trigger(visible(), u"вернутьсяВМенюToolStripMenuItem"_s);
    click(visible(), "button1");
    t.dialogs.answer(Answer::No);
    trigger(visible(), u"возвратВОсновноеМенюToolStripMenuItem"_s);
    t.dialogs.clearTranscript();

    // start menu, budget, second menu, editor (unmodified: asks nothing), third menu
    t.dialogs.answer(Answer::Yes).answer(Answer::No).answer(Answer::Yes).answer(Answer::Yes);
    click(visible(), "button4");
    EXPECT_EQ(t.dialogs.messages(),
              (QStringList{exitQuestion, budgetClosingQuestion, exitQuestion, exitQuestion}));
    EXPECT_TRUE(Application::openForms().isEmpty());
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, aRefusalAnywhereInTheExitLeavesEveryWindowOpen)
{
    click(start, "button3");
    t.dialogs.answer(Answer::No);
    trigger(visible(), u"вернутьсяВМенюToolStripMenuItem"_s);
    Form *secondMenu = visible();
    t.dialogs.clearTranscript();

    // No at the second main menu's question, after the start window and the budget agreed.
    t.dialogs.answer(Answer::Yes).answer(Answer::No).answer(Answer::No);
    trigger(secondMenu, u"закрытьToolStripMenuItem"_s);
    EXPECT_EQ(t.dialogs.messages(),
              (QStringList{exitQuestion, budgetClosingQuestion, exitQuestion}));
    EXPECT_EQ(Application::openForms().size(), 3);
    EXPECT_EQ(visibleForms(), QList<Form *>{secondMenu});

    // Cancel at the budget window's question stops it as well.
    t.dialogs.clearTranscript();
    t.dialogs.answer(Answer::Yes).answer(Answer::Cancel);
    click(secondMenu, "button4");
    EXPECT_EQ(t.dialogs.messages(), (QStringList{exitQuestion, budgetClosingQuestion}));
    EXPECT_EQ(Application::openForms().size(), 3);
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, aLaterMainMenuClosedByTheUserAsksTheHiddenToolsFirst)
{
    click(start, "button3");
    t.dialogs.answer(Answer::No);
    trigger(visible(), u"вернутьсяВМенюToolStripMenuItem"_s);
    Form *secondMenu = visible();
    t.dialogs.clearTranscript();

    // Yes to the exit question, then Cancel at the hidden budget window: the program goes on.
    t.dialogs.answer(Answer::Yes).answer(Answer::Cancel);
    secondMenu->close();
    EXPECT_EQ(t.dialogs.messages(), (QStringList{exitQuestion, budgetClosingQuestion}));
    EXPECT_EQ(Application::openForms().size(), 3);
    EXPECT_TRUE(secondMenu->isVisible());

    // Yes, then No at the budget window: everything ends, with one exit question only.
    t.dialogs.clearTranscript();
    t.dialogs.answer(Answer::Yes).answer(Answer::No);
    secondMenu->close();
    EXPECT_EQ(t.dialogs.messages(), (QStringList{exitQuestion, budgetClosingQuestion}));
    EXPECT_TRUE(Application::openForms().isEmpty());
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, aToolClosedByItsTitleBarBringsBackAMainMenu)
{
    click(start, "button3");
    Form *budget = visible();
    t.dialogs.answer(Answer::No);
    budget->close();
    ASSERT_EQ(visibleForms().size(), 1);
    EXPECT_STREQ(visible()->metaObject()->className(), "MyForm");
    EXPECT_NE(visible(), start);
    expectScriptDone(t.dialogs);
}

TEST_F(MainMenu, aPictureOfTheMainMenuShowsItsBlueButtonsUnderItsMenuBar)
{
    start->resize(start->scaled(QSize(1332, 783)));
    QApplication::processEvents();
    const QImage shot = start->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The four buttons stand in the desktop's hot-track blue over the picture, under the
    // DodgerBlue menu bar.
    for (const char *name : {"button1", "button2", "button3", "button4"}) {
        const auto *button = start->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(testing_support::mainColourOf(shot, *start, *button), QColor(0, 102, 204))
            << name;
    }
    EXPECT_EQ(testing_support::mainColourOf(shot, *start, *start->menuBar()),
              QColor(u"DodgerBlue"_s));
    QDir().mkpath(QStringLiteral(ZOREMKA_ARTIFACTS_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(ZOREMKA_ARTIFACTS_DIR "/main-menu.png")));
}
