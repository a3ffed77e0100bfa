// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget table as a screen reader finds it in the window: which rows the find selected, and
// which rows "Новый расчёт" or "Скрыть ряд" hid.

#include "tests/budget/BudgetTestWindow.h"
#include "tests/support/Accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>

using namespace Qt::StringLiterals;

namespace {

TEST_F(BudgetTest, aScreenReaderHearsTheFoundRowsAndTheHiddenOnes)
{
    fill({purchase(u"10"_s, u"1"_s), purchase(u"20"_s, u"2"_s), purchase(u"30"_s, u"3"_s)});
    grid().setValue({1, 1}, u"молоко"_s);
    grid().setRowSelected(2, true);
    click("скрытьРядToolStripMenuItem");
    field("textBox12")->setText(u"хлеб"_s);
    press("button1");

    QAccessibleInterface *table
        = testing_support::tableIn(QAccessible::queryAccessibleInterface(window.get()));
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface *cells = table->tableInterface();
    EXPECT_EQ(cells->columnCount(), 7);
    EXPECT_EQ(cells->columnDescription(6), u"Лимит средств"_s);
    EXPECT_EQ(cells->selectedRows(), (QList<int>{0, 2})) << "the rows that hold хлеб";
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cells->isRowSelected(row), row == 0 || row == 2);
        EXPECT_EQ(cells->cellAt(row, 1)->state().invisible, row == 2);
        EXPECT_EQ(cells->cellAt(row, 1)->state().selected, row == 0 || row == 2);
    }
}

} // namespace
