// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Cell merging over a real grid: the gathered text, the marks in the tags, the borders the cell
// painting drops; and the delete-column command with its messages.

#include "calc/Merge.h"

#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::BorderStyle;
using toolkit::CellRef;

namespace {

// Runs the merge, border painting and column commands on a grid of three rows and four columns,
// then checks the values and tags they leave. A merge collects the text in one cell and notes in
// the tags which sides are joined, R for the right side and B for the bottom. Painting reads those
// tags and drops the matching lines, so the block looks like one box while its cells all remain in
// the grid. Tests therefore look at the result twice: in the tags and through the borders that
// painting drops.
class MergeTest : public testing::Test
{
protected:
    MergeTest()
    {
        grid.setColumnCount(4);
        for (int i = 0; i < 3; ++i) {
            grid.appendRow({});
        }
    }

    void fill(std::initializer_list<std::pair<CellRef, QString>> cells)
    {
        for (const auto &[cell, text] : cells) {
            grid.setValue(cell, text);
        }
    }

    // A drag from one cell to another.
    void drag(CellRef from, CellRef to)
    {
        // A plain selectCell adds to what is selected, so cells of an earlier drag would otherwise
        // be merged too. The second call extends the selection from the first cell to the target.
        grid.clearSelection();
        grid.selectCell(from);
        grid.selectCell(to, true);
    }

    // Which borders the painting leaves of a cell: "R" without its right line, "B" without its
    // bottom line.
    QString dropped(CellRef cell) const
    {
        // New arguments start with their default borders, which are not None. A side that reads
        // None afterwards was dropped by the painting.
        toolkit::CellPaintingArgs args{cell.row, cell.column};
        calc::paintMergedBorders(grid, args);
        return QString(args.right == BorderStyle::None ? u"R"_s : u""_s)
            + QString(args.bottom == BorderStyle::None ? u"B"_s : u""_s);
    }

    bool hasMark(CellRef cell, QChar letter) const { return grid.tag(cell).contains(letter); }

    toolkit::Grid grid;
    struct
    {
        toolkit::ScriptedDialogs dialogs;
    } services;
};

TEST_F(MergeTest, aTwoByTwoBlockGathersItsTextIntoTheTopLeftCell)
{
    // Text is gathered row by row, from left to right, with one space between cells: a b c d.
    fill({{{0, 0}, u"a"_s}, {{0, 1}, u"b"_s}, {{1, 0}, u"c"_s}, {{1, 1}, u"d"_s}});
    drag({0, 0}, {1, 1});
    calc::mergeSelectedCells(grid);

    EXPECT_EQ(grid.value({0, 0}), toolkit::CellValue(u"a b c d"_s));
    for (CellRef emptied : {CellRef{0, 1}, CellRef{1, 0}, CellRef{1, 1}}) {
        // The emptied cells hold an empty text, which is not the same as having no value.
        EXPECT_EQ(grid.value(emptied), toolkit::CellValue(u""_s)) << emptied.row << emptied.column;
    }
    // A cell is marked only for the sides where it meets the rest of the block: top left for right
    // and bottom, top right for bottom, bottom left for right. The bottom right cell has no such
    // side and its tag stays empty.
    EXPECT_TRUE(hasMark({0, 0}, u'R') && hasMark({0, 0}, u'B'));
    EXPECT_TRUE(hasMark({0, 1}, u'B') && !hasMark({0, 1}, u'R'));
    EXPECT_TRUE(hasMark({1, 0}, u'R') && !hasMark({1, 0}, u'B'));
    EXPECT_EQ(grid.tag({1, 1}), u""_s);

    // One box: grid lines only around it.
    EXPECT_EQ(dropped({0, 0}), u"RB"_s);
    EXPECT_EQ(dropped({0, 1}), u"B"_s);
    EXPECT_EQ(dropped({1, 0}), u"R"_s);
    EXPECT_EQ(dropped({1, 1}), u""_s);
    EXPECT_EQ(dropped({2, 2}), u""_s);
}

TEST_F(MergeTest, aRowAndTwoCellsApartGatherIntoTheirFirstCell)
{
    fill({{{2, 0}, u"x"_s}, {{2, 1}, u"y"_s}, {{2, 2}, u"z"_s}});
    drag({2, 0}, {2, 2});
    calc::mergeSelectedCells(grid);
    EXPECT_EQ(grid.text({2, 0}), u"x y z"_s);
    EXPECT_EQ(dropped({2, 0}), u"R"_s);
    EXPECT_EQ(dropped({2, 1}), u"R"_s);
    EXPECT_EQ(dropped({2, 2}), u""_s); // the line right of the third stays

    // Two cells apart, one above and left of the other, picked one by one.
    grid.clearSelection();
    fill({{{0, 0}, u"p"_s}, {{1, 2}, u"q"_s}});
    grid.selectCell({0, 0});
    grid.selectCell({1, 2});
    // The selection lists the latest pick first. Gathered in that order the text would read q p,
    // so the p q below shows that the merge doesn't simply follow the list.
    ASSERT_EQ(grid.selectedCells(), (std::vector<CellRef>{{1, 2}, {0, 0}})); // most recent first
    calc::mergeSelectedCells(grid);
    EXPECT_EQ(grid.text({0, 0}), u"p q"_s);
    EXPECT_EQ(grid.text({1, 2}), u""_s);
    // The first cell loses both lines because the other one lies to its right and below it, even
    // though the two don't touch. The cells between them are not part of the merge and keep their
    // lines.
    EXPECT_EQ(dropped({0, 0}), u"RB"_s);
    EXPECT_EQ(dropped({1, 2}), u""_s);
    EXPECT_EQ(dropped({0, 1}), u""_s);
    EXPECT_EQ(dropped({1, 0}), u""_s);
}

TEST_F(MergeTest, emptyCellsKeepTheirSpaceAndASecondMergeKeepsTheBox)
{
    fill({{{0, 0}, u"a"_s}, {{1, 0}, u"c"_s}, {{1, 1}, u"d"_s}});
    drag({0, 0}, {1, 1});
    calc::mergeSelectedCells(grid);
    EXPECT_EQ(grid.text({0, 0}), u"a  c d"_s); // the empty cell keeps its space

    drag({0, 0}, {1, 1});
    calc::mergeSelectedCells(grid);
    // The second merge joins the gathered text with three cells that are now empty. Each adds its
    // separating space, hence the three spaces at the end.
    EXPECT_EQ(grid.text({0, 0}), u"a  c d   "_s);
    EXPECT_EQ(dropped({0, 0}), u"RB"_s);
    EXPECT_EQ(dropped({0, 1}), u"B"_s);
    EXPECT_EQ(dropped({1, 0}), u"R"_s);
    EXPECT_EQ(dropped({1, 1}), u""_s);
    EXPECT_EQ(grid.tag({0, 0}).size(), 2); // a mark holds each letter once
}

TEST_F(MergeTest, oneCellOrNoSelectionIsLeftAsItIs)
{
    fill({{{1, 1}, u"один"_s}});
    grid.clearSelection();
    calc::mergeSelectedCells(grid);
    EXPECT_EQ(grid.text({1, 1}), u"один"_s);

    // A drag that ends where it began selects a single cell. There is nothing to join, so neither
    // its value nor its tag may change.
    drag({1, 1}, {1, 1});
    calc::mergeSelectedCells(grid);
    EXPECT_EQ(grid.value({1, 1}), toolkit::CellValue(u"один"_s));
    EXPECT_EQ(grid.tag({1, 1}), u""_s);
}

TEST_F(MergeTest, aMergeAddsTheJoinedSidesToTheCellsMark)
{
    struct Case
    {
        QString before;
        bool right, below;
        QString after;
    };
    // A letter is appended only if the tag lacks it, and letters already there keep their place: B
    // joined on the right becomes BR, not RB. Existing repeats are not tidied up, so RR joined
    // below becomes RRB.
    const Case cases[] = {
        {u""_s, false, false, u""_s},     {u""_s, true, false, u"R"_s},
        {u""_s, false, true, u"B"_s},     {u""_s, true, true, u"RB"_s},
        {u"B"_s, true, false, u"BR"_s},   {u"RB"_s, true, true, u"RB"_s},
        {u"RR"_s, false, true, u"RRB"_s},
    };
    for (const Case &c : cases) {
        grid.setTag({0, 3}, c.before);
        calc::mergeCells(grid, {0, 3}, c.right, c.below);
        EXPECT_EQ(grid.tag({0, 3}), c.after) << c.before.toStdString();
    }
}

TEST_F(MergeTest, headersAndUnmarkedCellsKeepTheirGridLines)
{
    grid.setTag({0, 0}, u"RB"_s);
    for (toolkit::CellPaintingArgs args :
         {toolkit::CellPaintingArgs{-1, 0}, toolkit::CellPaintingArgs{0, -1},
          toolkit::CellPaintingArgs{-1, -1}, toolkit::CellPaintingArgs{1, 1}}) {
        // Both lines start as None, and painting must not switch them back on. Row or column -1
        // means a header, and {1, 1} is a cell without a mark; for these the arguments have to
        // come back as they were handed in.
        args.right = BorderStyle::None;
        args.bottom = BorderStyle::None;
        calc::paintMergedBorders(grid, args);
        EXPECT_EQ(args.right, BorderStyle::None);
        EXPECT_EQ(args.bottom, BorderStyle::None);
    }
}

TEST_F(MergeTest, deletingAColumnJoinsTheNextColumnToTheMergedCell)
{
    fill({{{0, 0}, u"a"_s}, {{0, 1}, u"b"_s}, {{0, 2}, u"c"_s}});
    drag({0, 0}, {0, 1});
    calc::mergeSelectedCells(grid);
    // The column removed is the second half of the merged pair. The tag of {0, 0} stays as it was,
    // so its R now applies to the column that moves up to index 1, which brings its own text c and
    // no mark.
    grid.setCurrentCell(CellRef{0, 1});
    calc::deleteCurrentColumn(grid, services.dialogs);

    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.text({0, 0}), u"a b"_s);
    EXPECT_EQ(dropped({0, 0}), u"R"_s); // now joined with the former third column
    EXPECT_EQ(grid.text({0, 1}), u"c"_s);
    EXPECT_EQ(grid.tag({0, 1}), u""_s);
    EXPECT_TRUE(services.dialogs.messages().isEmpty());
}

TEST_F(MergeTest, deletingEveryColumnThenOneMoreSaysThereAreNone)
{
    // Without a current cell the command asks for a choice and deletes nothing, so the four
    // columns remain.
    grid.setCurrentCell(std::nullopt);
    calc::deleteCurrentColumn(grid, services.dialogs);
    EXPECT_EQ(grid.columnCount(), 4);

    // The last column is made current on every pass, which keeps the index valid while the count
    // falls from 4 to 0.
    while (grid.columnCount() > 0) {
        grid.setCurrentCell(CellRef{0, grid.columnCount() - 1});
        calc::deleteCurrentColumn(grid, services.dialogs);
    }
    // With no columns left the message differs from the one for a missing choice. The list below
    // also shows that the four deletions in between said nothing.
    calc::deleteCurrentColumn(grid, services.dialogs);
    EXPECT_EQ(services.dialogs.plainMessages(),
              (QStringList{u"Выберите столбцы для удаления"_s, u"В таблице нет столбцов!"_s}));
    testing_support::expectScriptDone(services.dialogs);
}

} // namespace
