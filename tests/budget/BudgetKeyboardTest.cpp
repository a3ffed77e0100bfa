// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget window without a mouse: Tab visits its controls in the window's order, and each
// carries a name for assistive technology (a button its caption, a field the caption beside it).

#include "tests/budget/BudgetTestWindow.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"

#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;

TEST_F(BudgetTest, tabVisitsTheControlsInTheWindowsOrderEachWithItsName)
{
    const auto [order, names] = testing_support::tabStops(window.get());
    EXPECT_EQ(order,
              (QStringList{u"dataGridView1"_s, u"textBox1"_s, u"textBox2"_s, u"textBox3"_s,
                           u"button3"_s, u"textBox12"_s, u"button1"_s, u"dateTimePicker1"_s,
                           u"button2"_s, u"button4"_s}));
    EXPECT_EQ(names,
              (QStringList{u"Таблица \"Бюджет\""_s, u"Итоговая сумма:"_s, u"Баланс:"_s,
                           u"Лимит средств:"_s, u"Новый расчёт"_s, u"Найти:"_s, u"Найти:"_s,
                           u"Дата:"_s, u"Итоговая сумма:"_s, u"Дата:"_s}));
}

TEST_F(BudgetTest, realTabPressesLeaveTheLimitFieldForTheNewCalculationButton)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    field("textBox2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testing_support::pressTab(), field("textBox3"));
    EXPECT_EQ(testing_support::pressTab(), control<QPushButton>("button3"));
    EXPECT_EQ(testing_support::pressTab(true), field("textBox3"));
}

TEST_F(BudgetTest, ctrlTabLeavesTheGridWhoseTabMovesBetweenCells)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    QWidget *view = grid().view();
    grid().setCurrentCell(toolkit::CellRef{0, 0});
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view);
    ASSERT_TRUE(grid().currentCell().has_value());
    EXPECT_EQ(grid().currentCell()->column, 1);

    QTest::keyClick(view, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field("textBox1"));
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("button4"));

    // Also from the editor of a cell being typed into; the typing is kept.
    view->setFocus(Qt::TabFocusReason);
    testing_support::typeText(view, u"Х"_s); // opens the cell's editor, which takes the rest
    ASSERT_TRUE(grid().isEditing());
    testing_support::typeText(QApplication::focusWidget(), u"леб"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field("textBox1"));
    EXPECT_EQ(grid().text({0, 1}), u"Хлеб"_s);
}

TEST_F(BudgetTest, theKeypadsDecimalKeyTypesTheDecimalCommaInTheLimitField)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    field("textBox3")->setFocus();
    // As the keyboard sends them, to the focused field: keypad 1, the decimal key, keypad 5.
    const std::pair<int, QString> keys[]
        = {{Qt::Key_1, u"1"_s}, {Qt::Key_Period, u"."_s}, {Qt::Key_5, u"5"_s}};
    for (const auto &[code, text] : keys) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::KeypadModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(field("textBox3")->text(), u"1,5"_s);
}
