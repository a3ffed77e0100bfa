// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The main menu window without a mouse: Tab walks its four buttons in their order, each button
// carries its caption as its accessible name, and Space on a focused button runs its command.

#include "app/MyForm.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TestServices.h"
#include "toolkit/Application.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::TestServices;

namespace {

struct MainMenuKeyboard : testing::Test
{
    TestServices t;
    MyForm window{t.services};

    void TearDown() override
    {
        for (toolkit::Form *form : toolkit::Application::openForms()) {
            form->setAttribute(Qt::WA_DeleteOnClose, form != &window);
            form->closeAgreed();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(MainMenuKeyboard, tabWalksTheButtonsInOrderAndEachIsNamedByItsCaption)
{
    const QList<QWidget *> order = testing_support::tabOrder(&window);
    EXPECT_EQ(testing_support::objectNames(order),
              (QStringList{u"button1"_s, u"button2"_s, u"button3"_s, u"button4"_s}));
    const QStringList captions{u"Текстовый редактор"_s, u"Таблица для расчётов"_s,
                               u"Таблица \"Бюджет\""_s, u"Закрыть программу"_s};
    for (qsizetype i = 0; i < order.size() && i < captions.size(); ++i) {
        EXPECT_EQ(testing_support::accessibleName(order[i]), captions[i]) << i;
    }
    testing_support::expectScriptDone(t.dialogs);
}

TEST_F(MainMenuKeyboard, realTabPressesGoRoundAndSpaceOpensTheFocusedTool)
{
    ASSERT_TRUE(testing_support::showActive(&window));
    auto *button1 = window.findChild<QPushButton *>(u"button1"_s);
    auto *button2 = window.findChild<QPushButton *>(u"button2"_s);
    auto *button3 = window.findChild<QPushButton *>(u"button3"_s);
    auto *button4 = window.findChild<QPushButton *>(u"button4"_s);
    button1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testing_support::pressTab(), button2);
    EXPECT_EQ(testing_support::pressTab(), button3);
    EXPECT_EQ(testing_support::pressTab(), button4);
    EXPECT_EQ(testing_support::pressTab(), button1);
    EXPECT_EQ(testing_support::pressTab(true), button4);
    EXPECT_EQ(testing_support::pressTab(true), button3);

    // Space on "Таблица \"Бюджет\"" opens the budget table and hides the main menu.
    QTest::keyClick(button3, Qt::Key_Space);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(toolkit::Application::openForms().size(), 2);
    EXPECT_STREQ(toolkit::Application::openForms().back()->metaObject()->className(), "MyForm2");
    testing_support::expectScriptDone(t.dialogs);
}
