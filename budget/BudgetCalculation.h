// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The budget arithmetic over the budget window's grid and its three number fields: the line sums
// (price × quantity), the total of all line sums and the balance under the limit of funds, the
// mirror that keeps the limit in the first row (how it travels through a saved file), and the new
// calculation that hides the rows entered so far. Every row counts, hidden ones too. Numbers are
// read and written through Culture only, in 64-bit floating point.

#include <QString>

#include <optional>

class QLineEdit;

namespace toolkit {
class Dialogs;
class Grid;
} // namespace toolkit

namespace budget {

// Column positions of the budget table.
inline constexpr int dateColumn = 0;
inline constexpr int priceColumn = 2;
inline constexpr int quantityColumn = 3;
inline constexpr int sumColumn = 4;
inline constexpr int limitColumn = 6;

// A price or quantity cell whose text is not a number.
struct NotANumber
{
    int row = 0;
    int column = 0;
    QString text;
};

// Empty-text prices and quantities become "0" in every row; then each row's sum cell gets price ×
// quantity as a number, from the first row down, stopping at the first row whose price or
// quantity is not a number (that row and the rows below keep their old sums).
std::optional<NotANumber> computeLineSums(toolkit::Grid &grid);

// The cells of one column read as numbers and added from the first row; a cell without a value
// counts 0. Nullopt when a cell holds a text that is not a number.
std::optional<double> sumOfColumn(const toolkit::Grid &grid, int column);

class BudgetCommands
{
public:
    BudgetCommands(toolkit::Grid &grid, QLineEdit *totalField, QLineEdit *balanceField,
                   QLineEdit *limitField, toolkit::Dialogs &dialogs);

    // "Итоговая сумма:": line sums, total and balance.
    void calculate();
    // "Новый расчёт": hides every row but the row for new entries.
    void newCalculation();
    // The limit field changed: the first row's limit cell follows it.
    void mirrorLimit();

private:
    void showNotANumber(const NotANumber &bad) const;

    toolkit::Grid &m_grid;
    QLineEdit *m_total;
    QLineEdit *m_balance;
    QLineEdit *m_limit;
    toolkit::Dialogs &m_dialogs;
};

} // namespace budget
