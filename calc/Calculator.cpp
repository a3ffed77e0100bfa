// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "calc/Calculator.h"

#include "toolkit/Culture.h"
#include "toolkit/Dialogs.h"
#include "toolkit/grid/Grid.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

// Carries out the calculator's commands on text: each one reads the boxes it needs through
// Registers, turns text into doubles only while it computes, and writes text back. The Result box
// links the commands, since calculations, the sum and memory recall fill it and the insert and
// memory commands read it later. Display receives descriptions built by the describe functions and
// is not read back here. Taking a second operand empties Result, so a calculation or a recall has
// to come before an insert.
const QString resultLabel = u"   Результат:   "_s;

// An empty optional means the text is not a number, which callers must check before dereferencing.
// The culture is fetched on each call, here and in writeNumber, so Result text written by one
// command can be parsed again by memoryCombine.
std::optional<double> readNumber(const QString &text)
{
    return toolkit::Culture::current().parse(text);
}

QString writeNumber(double value)
{
    return toolkit::Culture::current().format(value);
}

} // namespace

// The operands go in as the text that was typed, not reformatted, while the result is already
// formatted by the caller.
QString describeOperation(Operation operation, const QString &first, const QString &second,
                          const QString &result)
{
    switch (operation) {
    case Operation::Add:
        return u"Первое число: "_s + first + u"\t"_s + u"\t\n"_s + u"плюс"_s + u"\t"_s
            + u" Второе число: "_s + second + u"\t\t"_s + resultLabel + result;
    case Operation::Subtract:
        return u"Первое число: "_s + first + u"\t"_s + u"\t\n"_s + u"минус"_s + u"\t\t"_s
            + u" Второе число: "_s + second + u"\t\t"_s + resultLabel + result;
    case Operation::Multiply:
        return u"Первое число: "_s + first + u"\t\t\t"_s + u"умножить на    "_s + u"Второе число:"_s
            + second + u"\t \n"_s + resultLabel + result;
    case Operation::Divide:
        return u"Первое число: "_s + first + u"\t"_s + u"разделить на"_s + u"\t"_s
            + u"Второе число:"_s + second + u"\t \n"_s + resultLabel + result;
    }
    // Reached only by a value outside the four enumerators; a new Operation needs its own case
    // here and in calculate().
    return {};
}

QString describeSquare(const QString &first, const QString &result)
{
    return u"Квадрат числа  "_s + first + u", которое указано в ячейке \"Первое число\" "_s
        + u"\t\t "_s + u"\t\t"_s + resultLabel + result;
}

QString describeSquareRoot(const QString &first, const QString &result)
{
    return u"Корень квадратный из  "_s + first + u", указанного в ячейке \"Первое число:\" "_s
        + u"\t"_s + resultLabel + result;
}

QString describeSum(const QString &result)
{
    return u"Сумма выделенных ячеек: "_s + u"\t"_s + resultLabel + result;
}

Calculator::Calculator(Registers &registers, toolkit::Grid &grid, toolkit::Dialogs &dialogs)
    : m_registers(registers)
    , m_grid(grid)
    , m_dialogs(dialogs)
{ }

// Computes from the two operand boxes and leaves them unchanged. With 6 and 3, Divide puts the
// text of 2 into Result and the full description into Display.
void Calculator::calculate(Operation operation)
{
    const QString first = m_registers.text(Register::First);
    const QString second = m_registers.text(Register::Second);
    const std::optional<double> x = readNumber(first);
    // The second text is parsed only if the first one was a number, so y is also empty when just
    // the first operand is unreadable.
    const std::optional<double> y = x ? readNumber(second) : std::nullopt;
    if (!x || !y) {
        // Only an empty second box is reported, even if the first is unreadable too; other
        // unreadable input ends the command silently with every box unchanged.
        if (second.isEmpty()) {
            m_dialogs.message(u"Содержимое окна\" Второе число\" не может быть пустым"_s);
        }
        return;
    }

    double value = 0;
    switch (operation) {
    case Operation::Add:
        value = *x + *y;
        break;
    case Operation::Subtract:
        value = *x - *y;
        break;
    case Operation::Multiply:
        value = *x * *y;
        break;
    case Operation::Divide:
        value = *x / *y;
        break;
    }
    const QString result = writeNumber(value);
    // The bare result stands in the display while the division message is up; the description
    // replaces it afterwards.
    m_registers.setText(Register::Display, result);
    m_registers.setText(Register::Result, result);
    // Negative zero compares equal to 0, so it brings up the message as well.
    if (operation == Operation::Divide && *y == 0) {
        m_dialogs.message(u"На 0 делить нельзя"_s);
    }
    m_registers.setText(Register::Display, describeOperation(operation, first, second, result));
}

// Shared by square() and squareRoot(), whose lambdas capture nothing and so convert to plain
// function pointers. An unreadable first operand returns before any write, so the second box is
// emptied only after a successful calculation.
void Calculator::oneOperand(double (*compute)(double),
                            QString (*describe)(const QString &first, const QString &result))
{
    const QString first = m_registers.text(Register::First);
    const std::optional<double> x = readNumber(first);
    if (!x) {
        return;
    }
    const QString result = writeNumber(compute(*x));
    m_registers.setText(Register::Result, result);
    m_registers.setText(Register::Display, describe(first, result));
    m_registers.setText(Register::Second, QString());
}

void Calculator::square()
{
    oneOperand([](double x) { return x * x; }, describeSquare);
}

void Calculator::squareRoot()
{
    // A negative operand gives NaN, which is formatted and written like any other result.
    oneOperand([](double x) { return std::sqrt(x); }, describeSquareRoot);
}

void Calculator::sumSelectedCells()
{
    double sum = 0;
    // An empty cell and a text that is no number come as 0 and add nothing (the sum starts at
    // +0, so it is never the -0 that adding 0 would change). The cells are added in the
    // selection's order (the plain loop over selectedCells() and number() gives the same sum,
    // bit for bit).
    m_grid.forEachSelectedNumber([&](std::span<const double> numbers) {
        // The sum lives outside the lambda, so it keeps growing if the numbers arrive in several
        // spans.
        for (const double number : numbers) {
            sum += number;
        }
    });
    // There is no early return: if no numbers arrive, 0 is written as the result.
    const QString result = writeNumber(sum);
    m_registers.setText(Register::Result, result);
    m_registers.setText(Register::Display, describeSum(result));
    m_registers.setText(Register::Second, QString());
}

void Calculator::takeFirstOperand()
{
    const std::vector<toolkit::CellRef> cells = m_grid.selectedCells();
    if (cells.empty()) {
        return;
    }
    // Each selected cell in turn would overwrite both boxes, so the last one decides.
    const QString text = m_grid.text(cells.back());
    m_registers.setText(Register::First, text);
    m_registers.setText(Register::Display, u"Первое число: "_s + text + u"\n"_s);
}

// Result is emptied because it no longer belongs to the operands shown; until it is refilled,
// insertResult() only shows its message.
void Calculator::takeSecondOperand()
{
    const std::optional<toolkit::CellRef> current = m_grid.currentCell();
    if (!current) {
        return;
    }
    const QString second = m_grid.text(*current);
    m_registers.setText(Register::Second, second);
    m_registers.setText(Register::Result, QString());
    m_registers.setText(Register::Display,
                        u"Первое число: "_s + m_registers.text(Register::First) + u"\t\t"_s
                            + u" Второе число: "_s + second);
}

void Calculator::insertResult()
{
    const std::optional<toolkit::CellRef> current = m_grid.currentCell();
    if (!current) {
        return;
    }
    const QString result = m_registers.text(Register::Result);
    if (result.isEmpty()) {
        m_dialogs.message(
            u"Выделенная ячейка заполняется только результатом арифметических действий"_s);
        return;
    }
    // Result keeps its text, so the same value can be inserted into further cells; only Display is
    // emptied.
    m_grid.setValue(*current, result);
    m_registers.setText(Register::Display, QString());
}

// Copies the text without parsing it, so an empty Result empties the memory.
void Calculator::memoryStore()
{
    m_registers.setText(Register::Memory, m_registers.text(Register::Result));
}

void Calculator::memoryCombine(double (*combine)(double result, double first))
{
    // Both operands are read before anything is written, so an empty or unreadable one leaves
    // the memory as it was.
    const std::optional<double> first = readNumber(m_registers.text(Register::First));
    const std::optional<double> result = readNumber(m_registers.text(Register::Result));
    if (!first || !result) {
        return;
    }
    const QString memory = writeNumber(combine(*result, *first));
    m_registers.setText(Register::Memory, memory);
    // Result takes the new value too, so repeating the key continues from it: with Result 5 and
    // first operand 3, memoryAdd() gives 8, then 11.
    m_registers.setText(Register::Result, memory);
}

void Calculator::memoryAdd()
{
    memoryCombine([](double result, double first) { return result + first; });
}

// With Result 5 and first operand 3 this gives (3 − 5) × (−1) = 2.
void Calculator::memorySubtract()
{
    // Written as (first − result) × (−1): equal operands give −0, which is written "0".
    memoryCombine([](double result, double first) { return (first - result) * -1; });
}

// Filling Result as well lets a recalled value be inserted into a cell or combined again; an empty
// memory empties both boxes.
void Calculator::memoryRecall()
{
    const QString memory = m_registers.text(Register::Memory);
    m_registers.setText(Register::Display, memory);
    m_registers.setText(Register::Result, memory);
}

void Calculator::clearAll()
{
    // The registers are listed by hand, so a new one must be added here to be cleared.
    for (Register which : {Register::First, Register::Second, Register::Result, Register::Memory,
                           Register::Display}) {
        m_registers.setText(which, QString());
    }
}

} // namespace calc
