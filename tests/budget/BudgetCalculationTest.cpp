// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget calculation through the real window: line sums, total, balance, the limit field and
// its mirror in the first row, the new calculation.

#include "tests/budget/BudgetTestWindow.h"

#include "toolkit/Culture.h"

using namespace Qt::StringLiterals;
using toolkit::CellValue;

// Sets the budget window's fields and grid cells, presses button2 or button3, and compares the
// fields, the cells and the recorded messages with expected values. button2 takes the limit from
// textBox3 and writes the line sums into column 4, the total into textBox1 and the balance into
// textBox2. Rows and field texts persist between presses inside a test, so later expectations
// build on earlier ones. Numbers are written with a decimal comma, and the last grid row is the
// one for new entries.
TEST_F(BudgetTest, FreshWindowWithALimitGivesTotalZeroAndTheLimitAsBalance)
{
    field("textBox3")->setText(u"1000"_s);
    press("button2");
    EXPECT_EQ(field("textBox1")->text(), u"0"_s);
    EXPECT_EQ(field("textBox2")->text(), u"1000"_s);
}

TEST_F(BudgetTest, LineSumTotalAndBalance)
{
    struct Case
    {
        std::vector<std::pair<QString, QString>> purchases; // price, quantity
        QString limit;
        QString total;
        QString balance;
    };
    // The second case sums 100,25 * 2 + 50 * 1 = 250,5 and leaves 1000 - 250,5 = 749,5; the third
    // overspends and goes negative. In the fourth, 0.1 + 0.2 is not exactly 0.3 in binary doubles,
    // so the shown text must not expose the trailing digits. The fifth has a group separator
    // inside the price.
    const Case cases[] = {
        {{{u"378,65"_s, u"2"_s}}, u"1000"_s, u"757,3"_s, u"242,7"_s},
        {{{u"100,25"_s, u"2"_s}, {u"50"_s, u"1"_s}}, u"1000"_s, u"250,5"_s, u"749,5"_s},
        {{{u"600"_s, u"2"_s}}, u"1000"_s, u"1200"_s, u"-200"_s},
        {{{u"0,1"_s, u"1"_s}, {u"0,2"_s, u"1"_s}}, u"1"_s, u"0,3"_s, u"0,7"_s},
        {{{u"1 000"_s, u"1,5"_s}}, u"2000"_s, u"1500"_s, u"500"_s},
    };
    for (const Case &c : cases) {
        // The cases share one window; rows left from the previous case would enter this total.
        grid().clearRows();
        for (const auto &[price, quantity] : c.purchases) {
            fill({purchase(price, quantity)});
        }
        field("textBox3")->setText(c.limit);
        press("button2");
        EXPECT_EQ(field("textBox1")->text(), c.total) << c.total.toStdString();
        EXPECT_EQ(field("textBox2")->text(), c.balance) << c.total.toStdString();
    }
}

TEST_F(BudgetTest, LineSumIsANumberAndEveryRowIsSummed)
{
    fill({purchase(u"378,65"_s, u"2"_s)});
    field("textBox3")->setText(u"1000"_s);
    press("button2");
    // The cell holds a number, not a text; only its rendering has the comma.
    EXPECT_EQ(grid().value({0, 4}), CellValue(757.3));
    EXPECT_EQ(grid().text({0, 4}), u"757,3"_s);
    // The row for new entries stays the row for new entries: it has nothing to sum.
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_FALSE(grid().hasValue({1, 4}));
}

TEST_F(BudgetTest, EmptyTextPriceBecomesZeroAndAMissingOneStaysBlank)
{
    grid().appendRow({u"1"_s, u"a"_s, QString(), u"3"_s});        // empty text price
    grid().appendRow({u"2"_s, u"b"_s, std::monostate(), u"3"_s}); // no price at all
    grid().appendRow({u"3"_s, u"c"_s, u"10"_s, QString()});       // empty text quantity
    field("textBox3")->setText(u"100"_s);
    press("button2");
    // An empty text is replaced by the text "0", while a cell without a value is left alone. Both
    // count as zero, so the three sums are the number 0 and the balance equals the limit.
    EXPECT_EQ(grid().value({0, 2}), CellValue(u"0"_s));
    EXPECT_EQ(grid().value({1, 2}), CellValue());
    EXPECT_EQ(grid().value({2, 3}), CellValue(u"0"_s));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(grid().value({row, 4}), CellValue(0.0)) << row;
    }
    EXPECT_EQ(field("textBox2")->text(), u"100"_s);
}

TEST_F(BudgetTest, HiddenRowsCountAfterANewCalculation)
{
    fill({purchase(u"300"_s, u"3"_s)});
    field("textBox3")->setText(u"5000"_s);
    press("button2");
    press("button3"); // "Новый расчёт"
    EXPECT_FALSE(grid().isRowVisible(0));
    EXPECT_TRUE(grid().isRowVisible(1));
    fill({purchase(u"100"_s, u"1"_s)});
    press("button2");
    // The hidden row still brings 300 * 3 = 900, and the new one adds 100.
    EXPECT_EQ(field("textBox1")->text(), u"1000"_s);
    EXPECT_EQ(field("textBox2")->text(), u"4000"_s);
}

TEST_F(BudgetTest, NewCalculationHidesEveryRowButTheNewOneAndSelectsTheFirstDate)
{
    press("button3"); // no purchase yet: nothing happens
    EXPECT_EQ(grid().selectedCellCount(), 0);

    fill({purchase(u"1"_s, u"1"_s), purchase(u"2"_s, u"2"_s)});
    press("button3");
    EXPECT_FALSE(grid().isRowVisible(0));
    EXPECT_FALSE(grid().isRowVisible(1));
    EXPECT_TRUE(grid().isRowVisible(2));
    // The selection lands in row 0 although that row has just been hidden.
    EXPECT_TRUE(grid().isCellSelected({0, 0}));
    // button2 was not pressed in this test, so the new calculation must not put a total of its own
    // here.
    EXPECT_EQ(field("textBox1")->text(), QString());
}

TEST_F(BudgetTest, EmptyLimitShowsItsMessageAndTakesTheLimitBackFromTheFirstRow)
{
    fill({purchase(u"10"_s, u"2"_s)});
    field("textBox3")->setText(u"500"_s);
    press("button2");
    // 500 - 10 * 2 = 480; asserted, because the same text is expected to survive the failed press
    // below.
    ASSERT_EQ(field("textBox2")->text(), u"480"_s);

    field("textBox3")->clear(); // the mirror empties the first row's limit cell too
    EXPECT_EQ(grid().text({0, 6}), QString());
    // Writing the cell does not fill textBox3, so button2 still finds the limit empty and reports
    // it before taking 700 over.
    grid().setValue({0, 6}, u"700"_s); // typed into the grid afterwards
    fill({purchase(u"5"_s, u"1"_s)});
    press("button2");
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Содержимое окна\" Лимит средств\" не может быть пустым"_s});
    EXPECT_EQ(field("textBox1")->text(), u"25"_s);  // the total is still shown
    EXPECT_EQ(field("textBox2")->text(), u"480"_s); // the balance keeps its old text
    EXPECT_EQ(field("textBox3")->text(), u"700"_s);
    EXPECT_EQ(grid().text({0, 6}), u"700"_s);
}

TEST_F(BudgetTest, LettersInTheLimitGoToTheFirstRowWithoutAMessage)
{
    fill({purchase(u"10"_s, u"2"_s)});
    field("textBox3")->setText(u"много"_s);
    press("button2");
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
    EXPECT_EQ(field("textBox1")->text(), u"20"_s);
    // The total needs no limit and is shown, but there is no number to subtract it from.
    EXPECT_EQ(field("textBox2")->text(), QString());
    EXPECT_EQ(grid().text({0, 6}), u"много"_s);
}

TEST_F(BudgetTest, APriceThatIsNoNumberStopsAtItsRowWithAMessageNamingIt)
{
    fill({purchase(u"10"_s, u"1"_s), purchase(u"10"_s, u"1"_s)});
    field("textBox3")->setText(u"100"_s);
    press("button2");
    // These results, 20 and 80 with line sums of 10, are the ones the stopped calculation below
    // must leave in place.
    ASSERT_EQ(field("textBox1")->text(), u"20"_s);

    grid().setValue({0, 2}, u"7"_s);
    grid().setValue({1, 2}, u"12.5"_s); // a decimal point is no number under ru
    grid().setValue({2, 3}, QString()); // the row below: its empty quantity still becomes "0"
    grid().setValue({2, 2}, u"3"_s);
    press("button2");
    // The message counts rows from one, so grid row 1 is named as row 2.
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Расчёт остановлен: в строке 2, в столбце «Цена за единицу» стоит "
                          "«12.5», а не число. Числа пишутся с запятой, например 378,65."_s});
    EXPECT_EQ(grid().value({0, 4}), CellValue(7.0));  // rows above hold their new sums
    EXPECT_EQ(grid().value({1, 4}), CellValue(10.0)); // that row keeps its old one
    // Replacing empty texts reaches rows below the one that stops the summing, yet those rows get
    // no sum.
    EXPECT_EQ(grid().value({2, 3}), CellValue(u"0"_s));
    EXPECT_FALSE(grid().hasValue({2, 4}));
    EXPECT_EQ(field("textBox1")->text(), u"20"_s);
    EXPECT_EQ(field("textBox2")->text(), u"80"_s);
}

TEST_F(BudgetTest, AQuantityOfBlanksIsNoNumberEither)
{
    fill({purchase(u"10"_s, u"  "_s)});
    field("textBox3")->setText(u"100"_s);
    press("button2");
    ASSERT_EQ(t.dialogs.plainMessages().size(), 1);
    EXPECT_TRUE(t.dialogs.plainMessages().front().contains(u"«Количество шт/кг/л» стоит «  »"_s));
    // Blanks are not the empty text: they are not turned into "0" but stop the calculation and
    // stay in the cell.
    EXPECT_EQ(grid().value({0, 3}), CellValue(u"  "_s));
}

TEST_F(BudgetTest, TheLimitFieldIsMirroredIntoTheFirstRow)
{
    fill({purchase(u"1"_s, u"1"_s)});
    field("textBox3")->setText(u"1500"_s);
    EXPECT_EQ(grid().value({0, 6}), CellValue(u"1500"_s));
    field("textBox3")->clear();
    // Clearing the field leaves an empty text in the cell, which is not the same as a cell without
    // a value.
    EXPECT_EQ(grid().value({0, 6}), CellValue(QString()));
}

TEST_F(BudgetTest, ALimitTypedIntoAnEmptyTableStartsTheFirstRow)
{
    field("textBox3")->setText(u"800"_s);
    // The mirrored text turns the only row, the one for new entries, into an ordinary row 0, and a
    // fresh one follows it.
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().text({0, 6}), u"800"_s);
    EXPECT_TRUE(grid().isNewRow(1));
}
