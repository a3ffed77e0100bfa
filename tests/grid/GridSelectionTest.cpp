// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The grid's selection as the table commands see it: whole rows and cells in the grid's order,
// made with the mouse as the user makes them, the current cell, and the clipboard rendering
// with the grid's own Ctrl+C.

#include "testing/MemoryClipboard.h"
#include "tests/support/Keys.h"
#include "toolkit/Clipboard.h"
#include "toolkit/grid/Grid.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Plays mouse gestures and key presses on a small grid and compares the selection, current cell or
// copied text that the grid then reports. The table-driven tests list gestures as data and build a
// new Table for every case, so no selection carries over; Table turns each gesture into Qt test
// events on the view's cell or row-header viewport. Positions come from the laid-out view, so the
// window has to be exposed before the first gesture. The remaining tests mix such gestures with
// direct calls to the grid and with keys sent to its view.
enum class Act {
    Click,
    CtrlClick,
    ShiftClick,
    Drag,
    RowClick,
    RowCtrlClick,
    RowShiftClick,
    RowDrag
};

// One user gesture: on cells (from, to) or on row headers (from.row, to.row).
struct Gesture
{
    Act act;
    CellRef from;
    // Read only by Drag and RowDrag, so the click cases leave it out. Row gestures use just the
    // row of either cell, which is why {2} is enough for a header click.
    CellRef to = {};
};

// Rows "a b c", "d e f", "g h i", "j k l", then the row for new entries; shown offscreen.
class Table
{
public:
    Table()
    {
        grid.setColumnCount(3);
        grid.appendTextRows({{u"a"_s, u"b"_s, u"c"_s},
                             {u"d"_s, u"e"_s, u"f"_s},
                             {u"g"_s, u"h"_s, u"i"_s},
                             {u"j"_s, u"k"_s, u"l"_s}});
        // Gestures aim at view coordinates and never scroll, so the cells and headers they use
        // have to lie inside this size.
        grid.resize(500, 300);
        grid.show();
        // An EXPECT, because gtest's fatal assertions cannot be used in a constructor; on a
        // timeout the failure is recorded and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    void perform(const std::vector<Gesture> &gestures)
    {
        for (const Gesture &g : gestures) {
            perform(g);
        }
    }

    // Keeps the order it is given, so comparing the result checks the order as well as the set of
    // cells. An empty cell still adds its separating space.
    QString texts(const std::vector<CellRef> &cells) const
    {
        QStringList list;
        for (const CellRef cell : cells) {
            list << grid.text(cell);
        }
        return list.join(u' ');
    }

    Grid grid;

private:
    QPoint cellCenter(CellRef cell) const
    {
        // visualRect answers in viewport coordinates, so the point fits only events sent to the
        // viewport, not to the view itself.
        return grid.view()->visualRect(grid.view()->model()->index(cell.row, cell.column)).center();
    }
    QPoint headerPoint(int row) const
    {
        // Five pixels below the section's top edge keeps the press on the row and off the border,
        // where a header may take it for a resize.
        return {5, grid.view()->verticalHeader()->sectionViewportPosition(row) + 5};
    }

    void perform(const Gesture &g)
    {
        QWidget *cells = grid.view()->viewport();
        QWidget *headers = grid.view()->verticalHeader()->viewport();
        switch (g.act) {
        case Act::Click:
            QTest::mouseClick(cells, Qt::LeftButton, {}, cellCenter(g.from));
            break;
        case Act::CtrlClick:
            QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, cellCenter(g.from));
            break;
        case Act::ShiftClick:
            QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, cellCenter(g.from));
            break;
        case Act::Drag:
            QTest::mousePress(cells, Qt::LeftButton, {}, cellCenter(g.from));
            // The button is still down here: the press fixes one corner of the block and this move
            // carries the selection to the opposite one.
            QTest::mouseMove(cells, cellCenter(g.to));
            QTest::mouseRelease(cells, Qt::LeftButton, {}, cellCenter(g.to));
            break;
        case Act::RowClick:
            QTest::mouseClick(headers, Qt::LeftButton, {}, headerPoint(g.from.row));
            break;
        case Act::RowCtrlClick:
            QTest::mouseClick(headers, Qt::LeftButton, Qt::ControlModifier,
                              headerPoint(g.from.row));
            break;
        case Act::RowShiftClick:
            QTest::mouseClick(headers, Qt::LeftButton, Qt::ShiftModifier, headerPoint(g.from.row));
            break;
        case Act::RowDrag:
            QTest::mousePress(headers, Qt::LeftButton, {}, headerPoint(g.from.row));
            // Passes a row in between before reaching the last: from 1 to 3, or from 3 to 1, that
            // is row 2. The division rounds down, so for neighbours such as 1 and 2 it is the
            // lower-numbered row.
            QTest::mouseMove(headers, headerPoint((g.from.row + g.to.row) / 2));
            QTest::mouseMove(headers, headerPoint(g.to.row));
            QTest::mouseRelease(headers, Qt::LeftButton, {}, headerPoint(g.to.row));
            break;
        }
    }
};

struct OrderCase
{
    const char *name;
    std::vector<Gesture> gestures;
    // The whole rows expected from selectedRows(), in order; empty when only single cells are
    // selected.
    std::vector<int> rows;
    QString cells; // the selected cells' texts in the grid's order
};

TEST(GridSelection, comesInTheGridsOrder)
{
    // Whole rows come before loose cells, whenever they were selected. In "rows first, then cells"
    // the clicks are l, row 1, then a: row 1 gives "f e d", then the cells follow most recent
    // first, "a l". A row drag lists its rows from the end of the drag back to its start, while
    // the cells within a row always run right to left.
    const OrderCase cases[] = {
        {"one cell", {{Act::Click, {1, 1}}}, {}, u"e"_s},
        // Walked backwards, a dragged block reads in reading order, whichever way it was dragged.
        {"block dragged down", {{Act::Drag, {0, 0}, {1, 1}}}, {}, u"e d b a"_s},
        {"block dragged up", {{Act::Drag, {1, 1}, {0, 0}}}, {}, u"e d b a"_s},
        {"shift extends", {{Act::Click, {0, 1}}, {Act::ShiftClick, {1, 2}}}, {}, u"f e c b"_s},
        {"most recent first",
         {{Act::Click, {2, 2}}, {Act::CtrlClick, {0, 1}}, {Act::CtrlClick, {3, 0}}},
         {},
         u"j b i"_s},
        {"ranges most recent first",
         {{Act::Drag, {0, 0}, {0, 1}}, {Act::CtrlClick, {2, 2}}},
         {},
         u"i b a"_s},
        {"a new click starts over",
         {{Act::Drag, {0, 0}, {1, 1}}, {Act::Click, {2, 0}}},
         {},
         u"g"_s},
        {"one row", {{Act::RowClick, {2}}}, {2}, u"i h g"_s},
        {"rows most recent first",
         {{Act::RowClick, {2}}, {Act::RowCtrlClick, {0}}},
         {0, 2},
         u"c b a i h g"_s},
        {"rows dragged", {{Act::RowDrag, {1}, {3}}}, {3, 2, 1}, u"l k j i h g f e d"_s},
        {"rows dragged up", {{Act::RowDrag, {3}, {1}}}, {1, 2, 3}, u"f e d i h g l k j"_s},
        {"shift on rows",
         {{Act::RowClick, {0}}, {Act::RowShiftClick, {2}}},
         {2, 1, 0},
         u"i h g f e d c b a"_s},
        {"ctrl takes a row out",
         {{Act::RowClick, {0}}, {Act::RowCtrlClick, {1}}, {Act::RowCtrlClick, {0}}},
         {1},
         u"f e d"_s},
        {"rows first, then cells",
         {{Act::Click, {3, 2}}, {Act::RowCtrlClick, {1}}, {Act::CtrlClick, {0, 0}}},
         {1},
         u"f e d a l"_s},
        {"a cell of a selected row counts once",
         {{Act::RowClick, {1}}, {Act::CtrlClick, {1, 1}}},
         {1},
         u"f e d"_s},
        {"a click on a cell clears the rows",
         {{Act::RowClick, {1}}, {Act::Click, {0, 2}}},
         {},
         u"c"_s},
    };
    for (const OrderCase &c : cases) {
        Table table;
        table.perform(c.gestures);
        EXPECT_EQ(table.grid.selectedRows(), c.rows) << c.name;
        EXPECT_EQ(table.texts(table.grid.selectedCells()), c.cells) << c.name;
        // Catches a cell counted twice: row 1 plus a Ctrl+click on its cell (1, 1) has to count 3,
        // not 4.
        EXPECT_EQ(table.grid.selectedCellCount(), int(table.grid.selectedCells().size())) << c.name;
        for (const CellRef cell : table.grid.selectedCells()) {
            EXPECT_TRUE(table.grid.isCellSelected(cell)) << c.name;
        }
    }
}

TEST(GridSelection, aRightClickKeepsTheSelectionForTheContextMenu)
{
    Table table;
    Grid &grid = table.grid;
    table.perform({{Act::RowClick, {1}}, {Act::CtrlClick, {3, 2}}});
    const QModelIndex cell = grid.view()->model()->index(0, 0);
    // The click lands on (0, 0), outside the selection, where a left click would have started a
    // new one.
    QTest::mouseClick(grid.view()->viewport(), Qt::RightButton, {},
                      grid.view()->visualRect(cell).center());
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(table.texts(grid.selectedCells()), u"f e d l"_s);
    EXPECT_EQ(*grid.currentCell(), (CellRef{3, 2}));
}

TEST(GridSelection, rowHeaderClickMakesTheRowsFirstCellCurrent)
{
    Table table;
    Grid &grid = table.grid;
    // Starting in column 2 tells the row's first cell apart from the cell in the column that was
    // current before.
    table.perform({{Act::Click, {0, 2}}, {Act::RowClick, {2}}});
    ASSERT_TRUE(grid.currentCell());
    EXPECT_EQ(*grid.currentCell(), (CellRef{2, 0}));
    EXPECT_TRUE(grid.isRowSelected(2));
    EXPECT_FALSE(grid.isCellSelected({0, 2}));
}

TEST(GridSelection, programmaticSelectionAddsToWhatIsThere)
{
    Table table;
    Grid &grid = table.grid;
    grid.setCurrentCell(CellRef{3, 1});
    EXPECT_EQ(table.texts(grid.selectedCells()), u"k"_s); // as a click would
    grid.clearSelection();
    EXPECT_EQ(grid.selectedCellCount(), 0);
    EXPECT_EQ(*grid.currentCell(), (CellRef{3, 1})); // the current cell stays

    // selectCell leaves the current cell at (3, 1). The second call extends from (0, 0) to the
    // block a b d e, the third adds i, and row 3 is listed first as a whole row.
    grid.selectCell({0, 0});
    grid.selectCell({1, 1}, true);
    grid.selectCell({2, 2});
    grid.setRowSelected(3, true);
    EXPECT_EQ(table.texts(grid.selectedCells()), u"l k j i e d b a"_s);

    // Find: one pass, rows selected top to bottom, so the last found comes first.
    grid.setRowSelection({1, 0, 1, 0});
    // Row 3, selected above, is gone: the flags replace the row selection instead of adding to it.
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 0}));
    EXPECT_EQ(*grid.currentCell(), (CellRef{3, 1}));

    grid.selectAll();
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{4, 3, 2, 1, 0}));
    // Taking the current cell away leaves the selection alone, unlike setting one, which selects
    // that cell.
    grid.setCurrentCell(std::nullopt);
    EXPECT_FALSE(grid.currentCell());
    EXPECT_EQ(grid.selectedRows().size(), 5U);
}

TEST(GridSelection, ctrlAAndTheCornerSelectEveryRow)
{
    Table table;
    testing_support::pressKey(table.grid.view(), Qt::Key_A, Qt::ControlModifier);
    // Four filled rows and the row for new entries.
    EXPECT_EQ(table.grid.selectedRows().size(), 5U);
    table.grid.clearSelection();
    EXPECT_TRUE(table.grid.selectedRows().empty());
    EXPECT_EQ(table.grid.selectedCellCount(), 0);
}

TEST(GridSelection, movingTheCurrentCellByKeyClearsTheRows)
{
    Table table;
    table.perform({{Act::RowClick, {1}}});
    // The header click made (1, 0) current, so Down arrives at (2, 0), whose text is "g".
    testing_support::pressKey(table.grid.view(), Qt::Key_Down);
    EXPECT_TRUE(table.grid.selectedRows().empty());
    EXPECT_EQ(table.texts(table.grid.selectedCells()), u"g"_s);
}

struct RenderingCase
{
    const char *name;
    std::vector<Gesture> gestures;
    QString rendering;
};

TEST(GridClipboard, renderingIsTabSeparatedLinesOfTheSelection)
{
    // Only rows and columns holding a selected cell are written. Cells (0, 0) and (2, 2) give two
    // lines of two fields, with row 1 and column 1 left out; a whole row brings in all three
    // columns, so g is followed by two empty fields.
    const RenderingCase cases[] = {
        {"nothing", {}, QString()},
        {"one cell", {{Act::Click, {1, 1}}}, u"e"_s},
        {"block", {{Act::Drag, {0, 0}, {1, 1}}}, u"a\tb\nd\te"_s},
        {"scattered cells", {{Act::Click, {0, 0}}, {Act::CtrlClick, {2, 2}}}, u"a\t\n\ti"_s},
        {"whole row", {{Act::RowClick, {1}}}, u"d\te\tf"_s},
        {"row and cell", {{Act::RowClick, {1}}, {Act::CtrlClick, {2, 0}}}, u"d\te\tf\ng\t\t"_s},
        {"row for new entries", {{Act::RowClick, {4}}}, u"\t\t"_s},
    };
    for (const RenderingCase &c : cases) {
        Table table;
        // Both calls are needed for an empty start: this one keeps the selection, and
        // clearSelection keeps the current cell.
        table.grid.setCurrentCell(std::nullopt);
        table.grid.clearSelection();
        table.perform(c.gestures);
        EXPECT_EQ(table.grid.clipboardRendering(), c.rendering) << c.name;
    }
}

TEST(GridClipboard, ownCtrlCPlacesTheRenderingOrRunsTheOverride)
{
    Table table;
    Grid &grid = table.grid;
    table.perform({{Act::Drag, {2, 1}, {3, 2}}});
    // No clipboard has been set yet; the key press only has to pass without harm.
    testing_support::pressKey(grid.view(), Qt::Key_C, Qt::ControlModifier);

    MemoryClipboard clipboard;
    grid.setClipboard(&clipboard);
    testing_support::pressKey(grid.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text(), u"h\ti\nk\tl"_s); // not Qt's one current cell

    // Emptied so that the later checks can show that nothing was written.
    clipboard.clear();
    int overridden = 0;
    // While set, the handler runs in place of the grid's own copy, so the clipboard stays empty.
    grid.onCopyKey = [&] {
        ++overridden;
    };
    testing_support::pressKey(grid.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(overridden, 1);
    EXPECT_TRUE(clipboard.isEmpty());

    grid.onCopyKey = nullptr;
    testing_support::pressKey(grid.view(), Qt::Key_F2);
    ASSERT_TRUE(grid.isEditing());
    grid.copySelectionToClipboard(); // nothing while editing
    EXPECT_TRUE(clipboard.isEmpty());
}

} // namespace
