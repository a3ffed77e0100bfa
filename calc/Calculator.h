// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The calculation window's calculator: two operands, the four two-operand calculations, square,
// square root, the sum of the selected cells, the insert button and the memory keys. All of its
// state is the text of five boxes (the registers), read and written through Registers so that the
// calculator runs over the window's text boxes and, in tests, over plain strings. Numbers exist
// only inside one command and go through toolkit::Culture both ways.

#include <QString>

namespace toolkit {
class Dialogs;
class Grid;
} // namespace toolkit

namespace calc {

enum class Register {
    First,   // textBox1, the first operand
    Second,  // textBox2, the second operand
    Display, // textBox4, the display and the tables' copy buffer
    Result,  // textBox5, hidden: the last result as text
    Memory,  // textBox6, on the memory panel
};

class Registers
{
public:
    virtual ~Registers() = default;
    virtual QString text(Register which) const = 0;
    virtual void setText(Register which, const QString &text) = 0;
};

enum class Operation { Add, Subtract, Multiply, Divide };

// The display's description of a two-operand calculation; first and second as typed.
QString describeOperation(Operation operation, const QString &first, const QString &second,
                          const QString &result);
QString describeSquare(const QString &first, const QString &result);
QString describeSquareRoot(const QString &first, const QString &result);
QString describeSum(const QString &result);

class Calculator
{
public:
    Calculator(Registers &registers, toolkit::Grid &grid, toolkit::Dialogs &dialogs);

    void calculate(Operation operation);
    void square();
    void squareRoot();
    void sumSelectedCells();

    // "Первое число": the last selected cell in the grid's order becomes the first operand.
    void takeFirstOperand();
    // "Второе число": the current cell becomes the second operand; the result is dropped.
    void takeSecondOperand();
    // "Вставить результат в выбранную ячейку".
    void insertResult();

    void memoryStore();    // М
    void memoryAdd();      // М+
    void memorySubtract(); // M-
    void memoryRecall();   // MR
    void clearAll();       // MC

private:
    // Square and square root: one operand, the second box emptied.
    void oneOperand(double (*compute)(double),
                    QString (*describe)(const QString &first, const QString &result));
    void memoryCombine(double (*combine)(double result, double first));

    Registers &m_registers;
    toolkit::Grid &m_grid;
    toolkit::Dialogs &m_dialogs;
};

} // namespace calc
