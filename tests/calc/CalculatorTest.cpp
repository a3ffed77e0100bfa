// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculator over plain registers and a real grid: the two-operand calculations with their
// descriptions, square, square root, the sum of selected cells, the operand buttons, the insert
// button and the memory keys.

#include "calc/Calculator.h"

#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using calc::Operation;
using calc::Register;

namespace {

// Drives the calculator without a window: registers kept in a map, a small grid and a dialog
// recorder are handed to it, and the tests call its commands directly. A test fills registers or
// grid cells, runs a command and compares the register texts, so numbers are checked in their
// written form, with a decimal comma. The recorder reads the same registers as the calculator,
// which shows what was on the display while a message was up. Where a command should do nothing,
// the outputs are first given known text that has to survive the call.
class MemoryRegisters final : public calc::Registers
{
public:
    QString text(Register which) const override
    {
        // A register that was never set reads as a null QString. That compares equal to an empty
        // one, so tests may expect empty text without first setting the register.
        const auto it = m_texts.find(which);
        return it == m_texts.end() ? QString() : it->second;
    }
    void setText(Register which, const QString &text) override { m_texts[which] = text; }

private:
    std::map<Register, QString> m_texts;
};

// Keeps what the display showed while each message box was up.
class WatchingDialogs final : public toolkit::Dialogs
{
public:
    explicit WatchingDialogs(const calc::Registers &registers)
        : m_registers(registers)
    { }

    toolkit::Answer show(const toolkit::Message &message) override
    {
        // The display is read at the moment of the call, so later writes by the calculator don't
        // change the recorded text. Both lists grow together: entry i of one belongs to entry i of
        // the other.
        messages.push_back(message.text);
        displayDuringMessage.push_back(m_registers.text(Register::Display));
        return toolkit::Answer::Ok;
    }
    // File, font and colour requests answer with an empty optional and leave no trace in the
    // lists, which hold message boxes only.
    std::optional<QString> openFile(toolkit::FileRequest &) override { return {}; }
    std::optional<QString> saveFile(toolkit::FileRequest &) override { return {}; }
    std::optional<toolkit::FontChoice> pickFont(const toolkit::FontRequest &) override
    {
        return {};
    }
    std::optional<QColor> pickColor() override { return {}; }

    QStringList messages;
    QStringList displayDuringMessage;

private:
    // Held by reference, so the registers have to outlive this object.
    const calc::Registers &m_registers;
};

class CalculatorTest : public testing::Test
{
protected:
    // Four columns and three rows, with cells addressed by row first, then column. The last cell
    // is {2, 3}.
    CalculatorTest()
    {
        grid.setColumnCount(4);
        for (int i = 0; i < 3; ++i) {
            grid.appendRow({});
        }
    }

    // Sets the two operands only. Display, Result and Memory keep what an earlier step left there,
    // so a loop that checks them for changes has to reset them itself.
    void setOperands(const QString &first, const QString &second)
    {
        registers.setText(Register::First, first);
        registers.setText(Register::Second, second);
    }

    // Members are built in the order of declaration. The dialogs need the registers, and the
    // calculator needs the registers, the grid and the dialogs, so it has to stay last.
    MemoryRegisters registers;
    WatchingDialogs dialogs{registers};
    toolkit::Grid grid;
    calc::Calculator calculator{registers, grid, dialogs};
};

// One row of the table below. The name becomes the end of the test's name, so it must be unique
// and use only ASCII letters, digits and underscores, as GoogleTest demands. The operands are the
// texts as typed; result and display are compared character by character.
struct OperationCase
{
    const char *name;
    Operation operation;
    QString first;
    QString second;
    QString result;
    QString display;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OperationCase. Without it a failure would print the bytes of the struct instead of the case's
// name.
void PrintTo(const OperationCase &c, std::ostream *os)
{
    *os << c.name;
}

class TwoOperands : public CalculatorTest, public testing::WithParamInterface<OperationCase>
{ };

TEST_P(TwoOperands, writesResultAndDescription)
{
    const OperationCase &c = GetParam();
    setOperands(c.first, c.second);
    calculator.calculate(c.operation);
    EXPECT_EQ(registers.text(Register::Result), c.result);
    EXPECT_EQ(registers.text(Register::Display), c.display);
    // The operands must come through as typed. The multiply case enters 1 000 with spaces around
    // and inside it, so a calculation that wrote its cleaned-up number back would fail here.
    EXPECT_EQ(registers.text(Register::First), c.first);
    EXPECT_EQ(registers.text(Register::Second), c.second);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The tabs and line breaks differ between operations: add and subtract break the line after the
// first number, multiply and divide before the result. The numbers pin reading and writing: 2,5
// plus 1,5 is written 4 with no decimals, 1 000 is read as a thousand despite its spaces while the
// description quotes it as typed, 1 divided by 3 stops after fifteen digits, and 1E+8 times itself
// is written 1E+16.
INSTANTIATE_TEST_SUITE_P(
    Calculator, TwoOperands,
    testing::Values(OperationCase{"add", Operation::Add, u"2,5"_s, u"1,5"_s, u"4"_s,
                                  u"Первое число: 2,5\t\t\n"
                                  u"плюс\t Второе число: 1,5\t\t   Результат:   4"_s},
                    OperationCase{"subtract", Operation::Subtract, u"1"_s, u"3,25"_s, u"-2,25"_s,
                                  u"Первое число: 1\t\t\n"
                                  u"минус\t\t Второе число: 3,25\t\t   Результат:   -2,25"_s},
                    OperationCase{"multiply", Operation::Multiply, u" 1 000 "_s, u"-0,5"_s,
                                  u"-500"_s,
                                  u"Первое число:  1 000 \t\t\t"
                                  u"умножить на    Второе число:-0,5\t \n   Результат:   -500"_s},
                    OperationCase{"divide", Operation::Divide, u"1"_s, u"3"_s,
                                  u"0,333333333333333"_s,
                                  u"Первое число: 1\t"
                                  u"разделить на\t"
                                  u"Второе число:3\t \n   Результат:   0,333333333333333"_s},
                    OperationCase{"exponent", Operation::Multiply, u"1E+8"_s, u"1E+8"_s, u"1E+16"_s,
                                  u"Первое число: 1E+8\t\t\t"
                                  u"умножить на    Второе число:1E+8\t \n   Результат:   1E+16"_s}),
    [](const testing::TestParamInfo<OperationCase> &info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, unreadableOperandsChangeNothing)
{
    struct Case
    {
        QString first, second;
        QStringList messages;
    };
    // Text that can't be read as a number is passed over in silence, while an empty second box
    // brings a message. That check doesn't wait for a readable first number: abc with an empty
    // second box gives the same message as 2,5 does.
    const Case cases[] = {
        {u"2.5"_s, u"1,5"_s, {}}, // a decimal point is no number here
        {u"2,5"_s, u"x"_s, {}},
        {u""_s, u"1"_s, {}}, // empty first box: nothing at all
        {u"2,5"_s, u""_s, {u"Содержимое окна\" Второе число\" не может быть пустым"_s}},
        {u"abc"_s, u""_s, {u"Содержимое окна\" Второе число\" не может быть пустым"_s}},
    };
    for (const Case &c : cases) {
        // The outcome may not depend on the operation, so each pair of operands runs through all
        // four.
        for (Operation operation :
             {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
            SCOPED_TRACE((c.first + u" / "_s + c.second).toStdString());
            dialogs.messages.clear();
            setOperands(c.first, c.second);
            // Both outputs get old text first. Had they been empty, an output that was left alone
            // could not be told from one that was cleared.
            registers.setText(Register::Display, u"старое"_s);
            registers.setText(Register::Result, u"7"_s);
            calculator.calculate(operation);
            EXPECT_EQ(dialogs.messages, c.messages);
            EXPECT_EQ(registers.text(Register::Display), u"старое"_s);
            EXPECT_EQ(registers.text(Register::Result), u"7"_s);
        }
    }
}

TEST_F(CalculatorTest, divisionByZeroShowsTheResultBeforeItsMessage)
{
    struct Case
    {
        QString first, second, result;
    };
    // Division follows floating-point rules, in which zero has a sign: 1 / 0 is plus infinity, 1 /
    // -0 minus infinity, and 0 / 0 is not a number. Each of these has its own text in the Result
    // register.
    const Case cases[] = {
        {u"1"_s, u"0"_s, u"∞"_s},
        {u"1"_s, u"-0"_s, u"-∞"_s},
        {u"0"_s, u"0"_s, u"не число"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        dialogs.messages.clear();
        // The cases share one fixture object, so both lists are emptied; otherwise entries of the
        // preceding case would be compared as well.
        dialogs.displayDuringMessage.clear();
        setOperands(c.first, c.second);
        calculator.calculate(Operation::Divide);
        EXPECT_EQ(dialogs.messages, QStringList{u"На 0 делить нельзя"_s});
        // While the box is up, the display holds the bare result, such as the infinity sign. The
        // full description checked further down is there only after the box has been answered, so
        // the order of the calculator's writes matters.
        EXPECT_EQ(dialogs.displayDuringMessage, QStringList{c.result});
        EXPECT_EQ(registers.text(Register::Result), c.result);
        EXPECT_EQ(registers.text(Register::Display),
                  u"Первое число: "_s + c.first
                      + u"\t"
                        u"разделить на\t"
                        u"Второе число:"_s
                      + c.second + u"\t \n   Результат:   "_s + c.result);
    }
}

TEST_F(CalculatorTest, squareAndSquareRootReadTheFirstNumberOnly)
{
    // Second holds 5 although neither command uses it: a successful square or root empties that
    // register, and the checks below would show nothing if it started empty. The square of 1E+8 is
    // 1E+16, and the root of 2,25 is 1,5.
    setOperands(u"1E+8"_s, u"5"_s);
    calculator.square();
    EXPECT_EQ(registers.text(Register::Result), u"1E+16"_s);
    EXPECT_EQ(
        registers.text(Register::Display),
        u"Квадрат числа  1E+8, которое указано в ячейке \"Первое число\" \t\t \t\t   Результат:   1E+16"_s);
    EXPECT_EQ(registers.text(Register::Second), u""_s);

    setOperands(u"2,25"_s, u"5"_s);
    calculator.squareRoot();
    EXPECT_EQ(registers.text(Register::Result), u"1,5"_s);
    EXPECT_EQ(
        registers.text(Register::Display),
        u"Корень квадратный из  2,25, указанного в ячейке \"Первое число:\" \t   Результат:   1,5"_s);
    EXPECT_EQ(registers.text(Register::Second), u""_s);

    // The root of a negative number counts as a result, not as an error: Result gets the text for
    // not a number, and no message appears.
    setOperands(u"-4"_s, u""_s);
    calculator.squareRoot();
    EXPECT_EQ(registers.text(Register::Result), u"не число"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CalculatorTest, squareAndSquareRootOfAnUnreadableNumberChangeNothing)
{
    // An unreadable first number has to stop the command before its first write. That includes
    // Second, which a successful run would have emptied. The text 2.5 belongs here because the
    // decimal sign is a comma.
    for (const QString &first : {u""_s, u"x"_s, u"2.5"_s}) {
        // Pointers to the member functions put both commands through the same checks.
        for (void (calc::Calculator::*command)() :
             {&calc::Calculator::square, &calc::Calculator::squareRoot}) {
            setOperands(first, u"5"_s);
            registers.setText(Register::Display, u"старое"_s);
            registers.setText(Register::Result, u"7"_s);
            (calculator.*command)();
            EXPECT_EQ(registers.text(Register::Second), u"5"_s);
            EXPECT_EQ(registers.text(Register::Display), u"старое"_s);
            EXPECT_EQ(registers.text(Register::Result), u"7"_s);
        }
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(CalculatorTest, theSumSkipsCellsThatHoldNoNumber)
{
    grid.setValue({0, 0}, u"1"_s);
    grid.setValue({0, 1}, u"x"_s);
    grid.setValue({1, 1}, u"2,5"_s);
    grid.setValue({2, 2}, 10.25); // a number value counts as it is
    // Filled so that the check below can show that summing empties the second operand.
    registers.setText(Register::Second, u"9"_s);

    // The selection takes in the 1, the x and the 2,5 as well as an empty cell. The x and the
    // empty cell add nothing and cause no failure, so the sum is 1 + 2,5 = 3,5.
    for (toolkit::CellRef cell : {toolkit::CellRef{0, 0}, toolkit::CellRef{0, 1},
                                  toolkit::CellRef{0, 2}, toolkit::CellRef{1, 1}}) {
        grid.selectCell(cell, true);
    }
    calculator.sumSelectedCells();
    EXPECT_EQ(registers.text(Register::Result), u"3,5"_s);
    EXPECT_EQ(registers.text(Register::Display),
              u"Сумма выделенных ячеек: \t   Результат:   3,5"_s);
    EXPECT_EQ(registers.text(Register::Second), u""_s);

    // Brings in the cell that holds a number instead of text: 3,5 + 10,25 = 13,75. The sum starts
    // afresh on each call; adding to the previous result would give 17,25.
    grid.selectCell({2, 2}, true);
    calculator.sumSelectedCells();
    EXPECT_EQ(registers.text(Register::Result), u"13,75"_s);

    // An empty selection still counts as a sum: it writes 0 over the old 13,75 and doesn't leave
    // that standing.
    grid.clearSelection();
    calculator.sumSelectedCells();
    EXPECT_EQ(registers.text(Register::Result), u"0"_s);
}

TEST_F(CalculatorTest, theFirstNumberIsTheTopCellOfARangeOrTheFirstCellPicked)
{
    calculator.takeFirstOperand(); // nothing selected: nothing happens
    EXPECT_EQ(registers.text(Register::Display), u""_s);

    // Three different values down one column, so the text in First tells which row was taken.
    grid.setValue({0, 0}, u"1"_s);
    grid.setValue({1, 0}, u"2,5"_s);
    grid.setValue({2, 0}, u"7"_s);
    struct Case
    {
        const char *name;
        std::vector<std::pair<toolkit::CellRef, bool>> picks; // cell, extending a range
        QString first;
    };
    // A range gives its top cell whichever way it was dragged: from row 2 up to row 1 the answer
    // is 2,5, not the 7 where the drag began. Single picks go by order instead, so row 2 picked
    // first gives 7 although rows 0 and 1 lie above it.
    const Case cases[] = {
        {"a range down takes its top cell", {{{0, 0}, false}, {{1, 0}, true}}, u"1"_s},
        {"a range up takes its top cell too", {{{2, 0}, false}, {{1, 0}, true}}, u"2,5"_s},
        {"cells picked one by one take the first pick",
         {{{2, 0}, false}, {{0, 0}, false}, {{1, 0}, false}},
         u"7"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting without extending keeps the cells selected before, so the cells of the
        // preceding case have to be dropped first.
        grid.clearSelection();
        for (const auto &[cell, extend] : c.picks) {
            grid.selectCell(cell, extend);
        }
        calculator.takeFirstOperand();
        EXPECT_EQ(registers.text(Register::First), c.first);
        // The display is written anew each time. It holds the first number alone, with nothing
        // left over from the preceding case.
        EXPECT_EQ(registers.text(Register::Display), u"Первое число: "_s + c.first + u"\n"_s);
    }
}

TEST_F(CalculatorTest, theSecondNumberEmptiesTheResult)
{
    // Result gets a value so that both outcomes can be seen: it stays without a current cell and
    // is emptied once an operand is taken.
    registers.setText(Register::First, u"3"_s);
    registers.setText(Register::Result, u"7"_s);
    calculator.takeSecondOperand(); // no current cell: nothing happens
    EXPECT_EQ(registers.text(Register::Result), u"7"_s);

    grid.setValue({1, 2}, u"4,5"_s);
    // This operand is taken from the current cell. The display is then put together from the First
    // register, still 3, and the new 4,5.
    grid.setCurrentCell(toolkit::CellRef{1, 2});
    calculator.takeSecondOperand();
    EXPECT_EQ(registers.text(Register::Second), u"4,5"_s);
    EXPECT_EQ(registers.text(Register::Result), u""_s);
    EXPECT_EQ(registers.text(Register::Display), u"Первое число: 3\t\t Второе число: 4,5"_s);

    // Taking the second operand has just emptied Result, so there is nothing to insert. The
    // command says so and leaves the 4,5 in the cell.
    calculator.insertResult();
    EXPECT_EQ(
        dialogs.messages,
        QStringList{u"Выделенная ячейка заполняется только результатом арифметических действий"_s});
    EXPECT_EQ(grid.text({1, 2}), u"4,5"_s);
}

TEST_F(CalculatorTest, theResultGoesIntoTheCurrentCellOnly)
{
    registers.setText(Register::Result, u"12,5"_s);
    registers.setText(Register::Display, u"описание"_s);
    calculator.insertResult(); // no current cell: nothing happens
    EXPECT_EQ(registers.text(Register::Display), u"описание"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Two corners are selected and a third cell is made current. The result must land in the
    // current cell alone, and the corners must stay without any value.
    grid.selectCell({0, 0});
    grid.selectCell({2, 3}, true);
    grid.setCurrentCell(toolkit::CellRef{1, 1});
    calculator.insertResult();
    // The cell receives the text 12,5 as it stands in the register, not a number.
    EXPECT_EQ(grid.value({1, 1}), toolkit::CellValue(u"12,5"_s));
    EXPECT_FALSE(grid.hasValue({0, 0}));
    EXPECT_FALSE(grid.hasValue({2, 3}));
    // Inserting empties the display but keeps Result, and so the same 12,5 can go into a second
    // cell below.
    EXPECT_EQ(registers.text(Register::Display), u""_s);
    EXPECT_EQ(registers.text(Register::Result), u"12,5"_s);

    grid.setCurrentCell(toolkit::CellRef{2, 0});
    calculator.insertResult(); // the same result again
    EXPECT_EQ(grid.text({2, 0}), u"12,5"_s);
}

TEST_F(CalculatorTest, memoryKeysAddTheFirstNumberToTheResult)
{
    registers.setText(Register::Result, u"10"_s);
    registers.setText(Register::First, u"3"_s);
    // Each key combines Result with First and writes the outcome to both Memory and Result, so
    // that presses build on each other: 10 + 3 = 13, 13 + 3 = 16, 16 - 3 = 13. The first step
    // starts from Result, as Memory is still empty.
    const std::pair<void (calc::Calculator::*)(), QString> steps[] = {
        {&calc::Calculator::memoryAdd, u"13"_s},
        {&calc::Calculator::memoryAdd, u"16"_s},
        {&calc::Calculator::memorySubtract, u"13"_s},
    };
    for (const auto &[command, expected] : steps) {
        (calculator.*command)();
        EXPECT_EQ(registers.text(Register::Memory), expected);
        EXPECT_EQ(registers.text(Register::Result), expected);
    }

    // Result is 13 at this point, so taking 13 away leaves zero, which is stored as 0 and not as
    // an empty text.
    registers.setText(Register::First, u"13"_s);
    calculator.memorySubtract();
    EXPECT_EQ(registers.text(Register::Memory), u"0"_s);
}

TEST_F(CalculatorTest, memoryStaysAsItWasWithAnUnreadableNumber)
{
    // Both numbers have to be readable. The first two pairs fail on First, the last two on Result,
    // where 10.5 has a point instead of a comma.
    const std::pair<QString, QString> operands[]
        = {{u""_s, u"10"_s}, {u"x"_s, u"10"_s}, {u"3"_s, u""_s}, {u"3"_s, u"10.5"_s}};
    for (const auto &[first, result] : operands) {
        for (void (calc::Calculator::*command)() :
             {&calc::Calculator::memoryAdd, &calc::Calculator::memorySubtract}) {
            registers.setText(Register::First, first);
            registers.setText(Register::Result, result);
            // The 99 could not come from any of these operands, so finding it afterwards means
            // Memory was not written.
            registers.setText(Register::Memory, u"99"_s);
            (calculator.*command)();
            EXPECT_EQ(registers.text(Register::Memory), u"99"_s);
            EXPECT_EQ(registers.text(Register::Result), result);
        }
    }
}

TEST_F(CalculatorTest, memoryStoreRecallAndClearAll)
{
    registers.setText(Register::Memory, u"5"_s);
    calculator.memoryStore(); // an empty result empties the memory
    EXPECT_EQ(registers.text(Register::Memory), u""_s);

    registers.setText(Register::Display, u"описание"_s);
    registers.setText(Register::Result, u"7"_s);
    calculator.memoryRecall(); // an empty memory empties the display and the result
    EXPECT_EQ(registers.text(Register::Display), u""_s);
    EXPECT_EQ(registers.text(Register::Result), u""_s);

    registers.setText(Register::Result, u"не число"_s); // copied as text, never read
    calculator.memoryStore();
    EXPECT_EQ(registers.text(Register::Memory), u"не число"_s);
    // Emptied first, so the text found in Result after the recall can only have come from Memory.
    registers.setText(Register::Result, u""_s);
    calculator.memoryRecall();
    EXPECT_EQ(registers.text(Register::Display), u"не число"_s);
    EXPECT_EQ(registers.text(Register::Result), u"не число"_s);

    // Memory still holds the text stored above, so all five registers are filled before they are
    // cleared. Clearing takes the memory along with the rest.
    for (Register which :
         {Register::First, Register::Second, Register::Display, Register::Result}) {
        registers.setText(which, u"1"_s);
    }
    calculator.clearAll();
    for (Register which : {Register::First, Register::Second, Register::Display, Register::Result,
                           Register::Memory}) {
        EXPECT_EQ(registers.text(which), u""_s);
    }
}

} // namespace
