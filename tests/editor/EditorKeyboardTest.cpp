// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor window without a mouse: Tab visits the text, the find button, the date picker and
// the date button (the find box is left out, as the window's layout says), and each control
// carries a name for assistive technology; a date typed into the picker is the one stamped.

#include "tests/editor/EditorFixture.h"
#include "tests/support/Keyboard.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using editor_tests::EditorWindow;

TEST_F(EditorWindow, tabVisitsTextFindAndDateEachWithItsName)
{
    const auto [order, names] = testing_support::tabStops(window.get());
    EXPECT_EQ(order,
              (QStringList{u"richTextBox1"_s, u"button1"_s, u"dateTimePicker1"_s, u"button3"_s}));
    EXPECT_EQ(names, (QStringList{u"Текстовый редактор"_s, u"Найти:"_s, u"Дата:"_s, u"Дата:"_s}));
    EXPECT_EQ(testing_support::accessibleName(window->findChild<QLineEdit *>(u"textBox1"_s)),
              u"Найти:"_s);
}

TEST_F(EditorWindow, tabLeavesTheTextForTheFindButtonAndCtrlTabTypesATab)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    area().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&area(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area().toPlainText(), u"\t"_s);
    EXPECT_EQ(QApplication::focusWidget(), &area());

    QWidget *find = window->findChild<QPushButton *>(u"button1"_s);
    EXPECT_EQ(testing_support::pressTab(), find);
    EXPECT_EQ(testing_support::pressTab(true), &area());
    EXPECT_EQ(area().toPlainText(), u"\t"_s);
}

// A date typed into the picker is the one the date button stamps, once the click on the button
// has taken the focus from the picker.
TEST_F(EditorWindow, theDateButtonStampsATypedDate)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    setText(u"Заметка"_s);
    auto *picker = window->findChild<QDateEdit *>(u"dateTimePicker1"_s);
    picker->setFocus();
    picker->findChild<QLineEdit *>()->selectAll();
    testing_support::typeText(QApplication::focusWidget(), u"05.03.2025"_s);
    auto *button = window->findChild<QPushButton *>(u"button3"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(area().toPlainText(), u"ЗаметкаДата: 5 марта 2025 г."_s);
}
