// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "budget/BudgetCalculation.h"

#include "tables/TableGrid.h"
#include "toolkit/Culture.h"
#include "toolkit/Dialogs.h"
#include "toolkit/grid/Grid.h"

#include <QLineEdit>

#include <numeric>

using namespace Qt::StringLiterals;

namespace budget {

using toolkit::CellRef;
using toolkit::CellValue;
using toolkit::Grid;

namespace {

// Cells of one column to write at once.
struct ColumnWrites
{
    std::vector<int> rows;
    std::vector<CellValue> values;

    void reserve(int count)
    {
        rows.reserve(size_t(count));
        values.reserve(size_t(count));
    }
    void add(int row, CellValue value)
    {
        rows.push_back(row);
        values.push_back(std::move(value));
    }
    void writeTo(Grid &grid, int column) const { grid.setColumnValues(column, rows, values); }
};

// A cell read as a number (none gives 0, a text through the culture); an empty text is queued
// to become 0 and counts as 0. The grid reads the numbers of a column from its stored bytes, so
// the cell's text is made only for the rare cell that is not a number.
std::optional<double> numberOrZeroed(const Grid &grid, CellRef cell, std::optional<double> number,
                                     ColumnWrites &zeroes, const CellValue &zero)
{
    if (number) {
        return number;
    }
    if (grid.hasValue(cell) && grid.text(cell).isEmpty()) {
        zeroes.add(cell.row, zero);
        return 0.0;
    }
    return std::nullopt;
}

} // namespace

std::optional<NotANumber> computeLineSums(Grid &grid)
{
    // The zero passes touch every row; the sum pass stops at the first row that fails. One walk
    // does both, the sums only until the first failure, and the cells are written together.
    // The row for new entries has no price and no quantity, so its sum would be 0; written
    // there it would make that row an ordinary one.
    std::optional<NotANumber> failure;
    ColumnWrites prices;
    ColumnWrites quantities;
    ColumnWrites sums;
    const CellValue zero = u"0"_s;
    const std::vector<std::optional<double>> priceNumbers = grid.columnNumbers(priceColumn);
    const std::vector<std::optional<double>> quantityNumbers = grid.columnNumbers(quantityColumn);
    const int rows = grid.rowCount() - 1;
    sums.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const std::optional<double> p
            = numberOrZeroed(grid, {row, priceColumn}, priceNumbers[size_t(row)], prices, zero);
        const std::optional<double> q = numberOrZeroed(
            grid, {row, quantityColumn}, quantityNumbers[size_t(row)], quantities, zero);
        if (failure) {
            continue;
        }
        if (!p || !q) {
            const int column = p ? quantityColumn : priceColumn;
            failure = NotANumber{row, column, grid.text({row, column})};
            continue;
        }
        sums.add(row, *p * *q);
    }
    prices.writeTo(grid, priceColumn);
    quantities.writeTo(grid, quantityColumn);
    sums.writeTo(grid, sumColumn);
    return failure;
}

std::optional<double> sumOfColumn(const Grid &grid, int column)
{
    double total = 0;
    for (const std::optional<double> number : grid.columnNumbers(column)) {
        if (!number) {
            return std::nullopt;
        }
        total += *number;
    }
    return total;
}

BudgetCommands::BudgetCommands(Grid &grid, QLineEdit *totalField, QLineEdit *balanceField,
                               QLineEdit *limitField, toolkit::Dialogs &dialogs)
    : m_grid(grid)
    , m_total(totalField)
    , m_balance(balanceField)
    , m_limit(limitField)
    , m_dialogs(dialogs)
{ }

void BudgetCommands::calculate()
{
    if (const std::optional<NotANumber> bad = computeLineSums(m_grid)) {
        showNotANumber(*bad);
        return;
    }
    const toolkit::Culture &culture = toolkit::Culture::current();
    // After the sum pass every sum cell holds a number.
    m_total->setText(culture.format(sumOfColumn(m_grid, sumColumn).value_or(0)));

    // The balance uses the total as shown (15 significant digits), not the exact sum.
    const std::optional<double> limit = culture.parse(m_limit->text());
    const std::optional<double> total = culture.parse(m_total->text());
    if (limit && total) {
        m_balance->setText(culture.format(*limit - *total));
        return;
    }
    if (m_limit->text().isEmpty()) {
        m_dialogs.message(u"Содержимое окна\" Лимит средств\" не может быть пустым"_s);
        m_limit->setText(m_grid.text({0, limitColumn}));
    }
    tables::setFirstRowText(m_grid, limitColumn, m_limit->text());
}

void BudgetCommands::newCalculation()
{
    const int rows = m_grid.rowCount();
    if (rows <= 1) {
        return;
    }
    std::vector<int> entered(size_t(rows - 1));
    std::iota(entered.begin(), entered.end(), 0);
    m_grid.setRowsVisible(entered, false);
    m_grid.selectCell({0, dateColumn}, true);
}

void BudgetCommands::mirrorLimit()
{
    tables::setFirstRowText(m_grid, limitColumn, m_limit->text());
}

void BudgetCommands::showNotANumber(const NotANumber &bad) const
{
    m_dialogs.message(u"Расчёт остановлен: в строке %1, в столбце «%2» стоит «%3», а не число. "
                      "Числа пишутся с запятой, например 378,65."_s.arg(bad.row + 1)
                          .arg(m_grid.column(bad.column).header, bad.text));
}

} // namespace budget
