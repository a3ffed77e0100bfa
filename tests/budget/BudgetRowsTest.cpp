// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The row and cell commands in the budget window: numbering, add, hide, show, delete, clear,
// clear all, highlight, font, find and the date stamp, with their messages.

#include "tests/budget/BudgetTestWindow.h"

using namespace Qt::StringLiterals;
using toolkit::CellValue;

namespace {

// Runs the row and cell commands through their menu items and buttons and checks the grid by row
// index, where the last row is always the one for new entries. Tests fill the grid with named
// rows, set the selection or the current cell, trigger a command, and compare the names column,
// styles or messages. Selection and current cell are set separately, because several commands
// treat them differently. Some commands have two menu items, and both are clicked.
std::vector<QString> named(const QString &name)
{
    return {u"1.1"_s, name, u"1"_s, u"1"_s, {}, {}, {}};
}

} // namespace

class BudgetRowsTest : public BudgetTest
{
protected:
    // Five rows named a to e.
    void fillFive() const
    {
        for (const QString &name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}) {
            fill({named(name)});
        }
    }
    // Lists every row by index, hidden ones too, and ends with the row for new entries; that is
    // why the expected lists close with an empty name.
    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < grid().rowCount(); ++row) {
            list.append(grid().text({row, 1}));
        }
        return list;
    }
};

TEST_F(BudgetRowsTest, StartStateIsSevenColumnsAndTheRowForNewEntries)
{
    ASSERT_EQ(grid().columnCount(), 7);
    const QStringList headers{
        u"Дата"_s,  u"Наименование затрат"_s, u"Цена за единицу"_s, u"Количество шт/кг/л"_s,
        u"Сумма"_s, u"Примечания"_s,          u"Лимит средств"_s};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(grid().column(column).header, headers[column]);
        EXPECT_EQ(grid().column(column).name, u"Column%1"_s.arg(column + 1));
    }
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(window->windowTitle(), u"Таблица \"Бюджет\""_s);
    for (const char *name : {"textBox1", "textBox2", "textBox3", "textBox12"}) {
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    }
}

TEST_F(BudgetRowsTest, RowNumbersFollowPositionsAndCountHiddenRows)
{
    fill({named(u"a"_s), named(u"b"_s), named(u"c"_s)});
    grid().setRowsVisible({1}, false);
    // With row 1 hidden, row 2 still reads "3": the number is the index plus one, not a count of
    // visible rows.
    EXPECT_EQ(grid().rowHeaderText(0), u"1"_s);
    EXPECT_EQ(grid().rowHeaderText(2), u"3"_s);
    EXPECT_EQ(grid().rowHeaderText(3), u"4"_s); // the row for new entries
}

TEST_F(BudgetRowsTest, AddRowInsertsAnEmptyRowAboveEachSelectedRow)
{
    fillFive();
    grid().setRowSelected(1, true);
    grid().setRowSelected(3, true);
    click("добавитьРядToolStripMenuItem");
    // Rows 1 (b) and 3 (d) were selected. The empty row above b pushes d from 3 to 4, and the one
    // above d pushes it on to 5, so the empty rows end at 1 and 4. The selection moves with b and
    // d to rows 2 and 5 and does not stay on the old indexes.
    EXPECT_EQ(names(), (QStringList{u"a"_s, {}, u"b"_s, u"c"_s, {}, u"d"_s, u"e"_s, {}}));
    EXPECT_EQ(grid().rowHeaderText(2), u"3"_s);
    EXPECT_EQ(grid().rowHeaderText(5), u"6"_s);
    EXPECT_TRUE(grid().isRowSelected(2));
    EXPECT_TRUE(grid().isRowSelected(5));
    EXPECT_FALSE(grid().isRowSelected(1));
    EXPECT_FALSE(grid().isRowSelected(4));

    // Only single cells selected: nothing happens.
    grid().setCurrentCell(toolkit::CellRef{0, 1});
    click("добавитьРядToolStripMenuItem");
    // Still eight: five named rows, two inserted and the row for new entries.
    EXPECT_EQ(grid().rowCount(), 8);
}

TEST_F(BudgetRowsTest, HideRowKeepsTheRowForNewEntriesAndShowAllBringsThemBack)
{
    fillFive();
    // A current cell outside the rows to be hidden, so the end of the test can check that showing
    // all rows keeps it.
    grid().setCurrentCell(toolkit::CellRef{4, 2});
    grid().setRowSelected(1, true);
    grid().setRowSelected(5, true); // the row for new entries
    click("скрытьРядToolStripMenuItem1");
    EXPECT_FALSE(grid().isRowVisible(1));
    EXPECT_TRUE(grid().isRowVisible(5));
    click("скрытьРядToolStripMenuItem");
    EXPECT_EQ(grid().text({1, 1}), u"b"_s); // hidden, not gone

    click("показатьВсюТаблицуToolStripMenuItem");
    for (int row = 0; row < grid().rowCount(); ++row) {
        EXPECT_TRUE(grid().isRowVisible(row)) << row;
    }
    // Showing everything drops the selection but not the current cell.
    EXPECT_EQ(grid().selectedCellCount(), 0);
    EXPECT_EQ(grid().currentCell(), (toolkit::CellRef{4, 2}));
}

TEST_F(BudgetRowsTest, DeleteRowRemovesTheSelectedRowsOrTheCurrentOne)
{
    fillFive();
    grid().setRowSelected(0, true);
    grid().setRowSelected(2, true);
    grid().setRowSelected(4, true);
    grid().setRowSelected(5, true); // skipped without a message
    click("удалитьРядToolStripMenuItem");
    // Rows 0, 2 and 4 go by their indexes from before the command. Removing a must not shift the
    // others, or the wrong names would remain in place of b and d.
    EXPECT_EQ(names(), (QStringList{u"b"_s, u"d"_s, {}}));

    // Now only a cell is current, and its row, b at index 0, is the one deleted.
    grid().setCurrentCell(toolkit::CellRef{0, 3});
    click("удалитьРядToolStripMenuItem");
    EXPECT_EQ(names(), (QStringList{u"d"_s, {}}));
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
}

TEST_F(BudgetRowsTest, DeleteRowMessages)
{
    fill({named(u"a"_s), named(u"b"_s), named(u"c"_s)});
    // Index 3 is the row for new entries after three filled rows. The message gives this
    // zero-based index, while the row's header would show 4.
    grid().setCurrentCell(toolkit::CellRef{3, 0});
    click("удалитьРядToolStripMenuItem");
    // Both must be cleared to reach the second message, since a current cell alone is enough to
    // delete its row.
    grid().setCurrentCell(std::nullopt);
    grid().clearSelection();
    click("удалитьРядToolStripMenuItem");
    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Не могу удалить строку с индексом 3"_s,
                           u"Выберите строки/ячейку для удаления"_s}));
    EXPECT_EQ(grid().rowCount(), 4);
}

TEST_F(BudgetRowsTest, ClearOneRowEmptiesTheRowInItsPlace)
{
    fillFive();
    grid().setCurrentCell(toolkit::CellRef{2, 1});
    toolkit::CellStyle highlight;
    highlight.back = QColor(Qt::yellow);
    // Gives the cell a colour of its own, to show that clearing a row takes its styles away along
    // with its values.
    grid().setOwnStyle({2, 1}, highlight);
    grid().setRowSelected(2, true);
    click("очиститьОдинРядToolStripMenuItem1");
    EXPECT_EQ(names(), (QStringList{u"a"_s, u"b"_s, {}, u"d"_s, u"e"_s, {}}));
    EXPECT_FALSE(grid().hasValue({2, 0}));
    EXPECT_FALSE(grid().ownStyle({2, 1}).back.has_value());
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
}

TEST_F(BudgetRowsTest, ClearOneRowInTheRowForNewEntriesRefusesAndStillInsertsARow)
{
    fill({named(u"a"_s)});
    grid().setCurrentCell(toolkit::CellRef{1, 0});
    click("очиститьОдинРядToolStripMenuItem1");
    // The refusal comes with a new empty row, so two rows become three. The second click, with no
    // current cell and no selection, only shows its message and the count stays at three.
    EXPECT_EQ(names(), (QStringList{u"a"_s, {}, {}}));
    grid().setCurrentCell(std::nullopt);
    grid().clearSelection();
    click("очиститьОдинРядToolStripMenuItem1");
    EXPECT_EQ(t.dialogs.plainMessages(),
              (QStringList{u"Не могу удалить строку с этим номером"_s,
                           u"Выберите строки для удаления"_s}));
    EXPECT_EQ(grid().rowCount(), 3);
}

TEST_F(BudgetRowsTest, ClearWholeTableLeavesOneEmptyRow)
{
    fillFive();
    // A hidden row beforehand checks that the row left after clearing is visible and numbered from
    // 1 again.
    grid().setRowsVisible({1}, false);
    click("очиститьВСЮТаблицуToolStripMenuItem");
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().rowHeaderText(0), u"1"_s);
    EXPECT_EQ(grid().rowHeaderText(1), u"2"_s);
    for (int column = 0; column < 7; ++column) {
        EXPECT_FALSE(grid().hasValue({0, column}));
    }
    EXPECT_TRUE(grid().isRowVisible(0));
}

TEST_F(BudgetRowsTest, HighlightAndCancelHighlightOfTheCurrentCell)
{
    fill({named(u"a"_s), named(u"b"_s)});
    grid().setCurrentCell(toolkit::CellRef{1, 1});
    const QColor oldLace(u"OldLace"_s);
    // The effective style falls back to the grid's colour when the cell has none of its own, so it
    // reads OldLace here while ownStyle has no back colour.
    EXPECT_EQ(grid().effectiveStyle({1, 1}).back, oldLace);

    // The first menu item takes the cancelled dialog and must leave the cell alone; the second
    // takes green.
    t.dialogs.cancelColor().chooseColor(Qt::green);
    click("выделитьЯчейкуToolStripMenuItem");
    EXPECT_FALSE(grid().ownStyle({1, 1}).back.has_value());
    click("выделитьЯчейкуToolStripMenuItem1");
    EXPECT_EQ(grid().effectiveStyle({1, 1}).back, QColor(Qt::green));

    click("toolStripMenuItem2");
    EXPECT_EQ(grid().effectiveStyle({1, 1}).back, oldLace);
    // Coloured directly, without a dialog, so that the second cancelling item also has something
    // to undo.
    grid().setOwnStyle({1, 1}, {QColor(Qt::red), {}, {}, {}, {}, {}, {}});
    click("отменаВыделенияЯчейкиToolStripMenuItem");
    EXPECT_EQ(grid().effectiveStyle({1, 1}).back, oldLace);
}

TEST_F(BudgetRowsTest, FontIsPresetWithTheGridsFontAndAppliesToTheCell)
{
    fill({named(u"a"_s)});
    grid().setCurrentCell(toolkit::CellRef{0, 1});
    QFont chosen(u"Arial"_s);
    chosen.setPointSize(20);
    t.dialogs.cancelFont().chooseFont(chosen, Qt::blue);
    click("шрифтToolStripMenuItem");
    EXPECT_FALSE(grid().ownStyle({0, 1}).font.has_value());
    click("шрифтToolStripMenuItem1");
    EXPECT_EQ(grid().ownStyle({0, 1}).font, chosen);
    EXPECT_EQ(grid().ownStyle({0, 1}).fore, QColor(Qt::blue));

    // The last dialog shown is the second font dialog, the one that was accepted.
    const toolkit::ShownDialog &dialog = t.dialogs.transcript().back();
    ASSERT_EQ(dialog.kind, toolkit::ShownDialog::Font);
    EXPECT_EQ(dialog.font.font, grid().gridFont());
    EXPECT_EQ(dialog.font.color, grid().gridTextColor());
    EXPECT_TRUE(dialog.font.showColor);

    // Without a current cell no dialog opens.
    grid().setCurrentCell(std::nullopt);
    // Both queued font answers are used up by now, so a dialog opened here would have none to
    // take.
    click("шрифтToolStripMenuItem");
}

TEST_F(BudgetRowsTest, FindSelectsRowsWhoseTextFormContainsTheTerm)
{
    fill({named(u"Молоко"_s), named(u"молоко"_s), named(u"хлеб"_s)});
    // Stored as a number, not a text: the search must match what the cell shows, "378,65", and so
    // "378.65" finds nothing.
    grid().setValue({2, 4}, 378.65); // a number, found through its text form
    // Hides the lower-case "молоко", the only match for the first term, to show that find reaches
    // hidden rows without showing them.
    grid().setRowsVisible({1}, false);
    grid().setCurrentCell(toolkit::CellRef{0, 0});
    struct Case
    {
        QString term;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {u"молоко"_s, {1}}, // case-sensitive; the hidden row is selected and stays hidden
        {u"378,65"_s, {2}}, // the number's culture text
        {u"378.65"_s, {}},      {u" хлеб"_s, {}}, // untrimmed
        {QString(), {0, 1, 2}}, // every row with a value, never the row for new entries
    };
    for (const Case &c : cases) {
        field("textBox12")->setText(c.term);
        press("button1");
        std::vector<int> selected = grid().selectedRows();
        // Sorted because the expected lists are ascending and the order of selectedRows() is not
        // what is tested.
        std::sort(selected.begin(), selected.end());
        // Each search replaces the selection of the one before: row 1 after "молоко", then row 2
        // alone, then none. The empty term is contained in every text, yet row 3, the one for new
        // entries, stays out.
        EXPECT_EQ(selected, c.rows) << c.term.toStdString();
    }
    EXPECT_FALSE(grid().isRowVisible(1));
    // Find changes the selection only; the current cell stays where it was put.
    EXPECT_EQ(grid().currentCell(), (toolkit::CellRef{0, 0}));
    EXPECT_TRUE(t.dialogs.plainMessages().isEmpty());
}

TEST_F(BudgetRowsTest, DateStampWritesThePickersShortDateIntoOneCell)
{
    fill({named(u"a"_s), named(u"b"_s)});
    press("button4"); // nothing selected: nothing happens
    // The row's own date is untouched when there is no selected cell to write to.
    EXPECT_EQ(grid().text({0, 0}), u"1.1"_s);

    grid().selectCell({0, 5});
    grid().selectCell({1, 5});
    press("button4");
    const std::vector<toolkit::CellRef> cells = grid().selectedCells();
    ASSERT_EQ(cells.size(), 2u);
    // Of two selected cells only the first in selectedCells() gets the date, stored as text; the
    // other stays empty. The test takes the order from the grid and does not assume which of the
    // rows comes first.
    EXPECT_EQ(grid().value(cells.front()), CellValue(u"19.12.2024"_s));
    EXPECT_EQ(grid().text(cells.back()), QString());
}
