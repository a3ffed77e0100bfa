// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window without a mouse: Tab visits its controls in the order of the window's
// layout (the grid is no tab stop), the memory keys join when the memory panel shows, and each
// control carries a name for assistive technology.

#include "tests/calc/CalcTestWindow.h"
#include "tests/support/Keyboard.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

using testing_support::tabStops;

// Checks the keyboard route through the window from two sides: the computed chain of tab stops and
// key presses sent to a shown window. The chain comes back as two parallel lists, so the object
// name and the spoken name at one index belong to the same control; a name repeats where a button
// and its field share a label. The first test pins both lists whole, the second only the stretch
// after the find field.
TEST_F(CalcTest, tabVisitsTheCalculatorFindAndDateInLayoutOrderEachWithItsName)
{
    const auto [order, names] = tabStops(window.get());
    EXPECT_EQ(order,
              (QStringList{u"textBox4"_s, u"button1"_s, u"textBox1"_s, u"button2"_s, u"textBox2"_s,
                           u"button10"_s, u"checkBox1"_s, u"button8"_s, u"textBox3"_s, u"button9"_s,
                           u"dateTimePicker2"_s, u"dateTimePicker1"_s}));
    EXPECT_EQ(names,
              (QStringList{u"Калькулятор"_s, u"Первое число"_s, u"Первое число"_s,
                           u"Второе число"_s, u"Второе число"_s,
                           u"Вставить результат в выбранную ячейку"_s, u"Операции с памятью"_s,
                           u"Найти:"_s, u"Найти:"_s, u"Дата"_s, u"Дата"_s, u"Дата"_s}));
}

TEST_F(CalcTest, theMemoryKeysJoinTheTabOrderWhenThePanelShows)
{
    window->findChild<QCheckBox *>(u"checkBox1"_s)->setChecked(true);
    const auto [order, names] = tabStops(window.get());
    // Positions count from the find field, so a change earlier in the chain leaves this test
    // alone. A missing field gives -1, which would make the slice start at 0.
    const qsizetype find = order.indexOf(u"textBox3"_s);
    ASSERT_GE(find, 0);
    // The seventh stop, button9, lies outside the panel and shows that the chain then goes on as
    // before.
    EXPECT_EQ(order.mid(find + 1, 7),
              (QStringList{u"button3"_s, u"button4"_s, u"button7"_s, u"button5"_s, u"button6"_s,
                           u"textBox6"_s, u"button9"_s}));
    EXPECT_EQ(names.mid(find + 1, 6),
              (QStringList{u"М"_s, u"М+"_s, u"M-"_s, u"MR"_s, u"MC"_s, u"Операции с памятью"_s}));
}

TEST_F(CalcTest, ctrlTabLeavesTheDisplayThatKeepsTabAsText)
{
    // Qt reports a focus widget only while one of the program's windows is active, so every focus
    // check below depends on this.
    ASSERT_TRUE(testing_support::showActive(window.get()));
    auto *display = window->findChild<QPlainTextEdit *>(u"textBox4"_s);
    display->setFocus(Qt::TabFocusReason);
    QTest::keyClick(display, Qt::Key_Tab);
    EXPECT_EQ(display->toPlainText(), u"\t"_s);
    EXPECT_EQ(QApplication::focusWidget(), display);

    QTest::keyClick(display, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QPushButton *>(u"button1"_s));
    EXPECT_EQ(testing_support::pressTab(true), display);
    // The display is the first stop, so a step back wraps round to the last one.
    QTest::keyClick(display, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(testing_support::controlName(QApplication::focusWidget()), u"dateTimePicker1"_s);
    // Still the single tab from the plain key press: neither Ctrl combination typed into the
    // field.
    EXPECT_EQ(display->toPlainText(), u"\t"_s);
}
