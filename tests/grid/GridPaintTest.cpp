// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The grid's look: the style layers in one function that painting and effectiveStyle() share,
// the cell-painting hook that drops grid lines, the row-painted hook, the row header's width and
// row heights that follow wrapped text for the changed rows only.

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/LineRows.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

const QColor white(Qt::white);
const QColor oldLace(253, 245, 230);
const QColor selectedBack(192, 255, 255);
const QColor indianRed(205, 92, 92);

struct LayerCase
{
    const char *name;
    int row;
    CellStyle own;
    QColor back;
    QColor fore;
    int pointSize;
};

TEST(GridStyle, layersResolveWeakestFirst)
{
    EffectiveStyle base;
    base.back = Qt::gray;
    base.fore = Qt::darkGray;
    base.font = QFont(u"Arial"_s, 9);
    StyleLayers layers{base,
                       {.back = white, .font = QFont(u"Arial"_s, 14)},
                       {.fore = Qt::blue},
                       {.fore = Qt::black, .font = QFont(u"Arial"_s, 11)},
                       {.back = oldLace}};
    const LayerCase cases[] = {
        {"first row", 0, {}, white, Qt::black, 11},
        {"second row alternates", 1, {}, oldLace, Qt::black, 11},
        {"fourth row alternates", 3, {}, oldLace, Qt::black, 11},
        {"own back over alternating", 1, {.back = Qt::yellow}, Qt::yellow, Qt::black, 11},
        {"own font and colour",
         2,
         {.fore = Qt::red, .font = QFont(u"Arial"_s, 20)},
         white,
         Qt::red,
         20},
    };
    for (const LayerCase &c : cases) {
        const EffectiveStyle style = resolveCellStyle(layers, c.row, c.own);
        EXPECT_EQ(style.back, c.back) << c.name;
        EXPECT_EQ(style.fore, c.fore) << c.name;
        EXPECT_EQ(style.font.pointSize(), c.pointSize) << c.name;
    }
    layers.rows = {};
    EXPECT_EQ(resolveCellStyle(layers, 0, {}).fore, QColor(Qt::blue)); // the column's layer
    layers.column = {};
    EXPECT_EQ(resolveCellStyle(layers, 0, {}).fore, QColor(Qt::darkGray)); // the base
}

// A budget-like grid shown offscreen: White cells, OldLace every second row, IndianRed lines.
class Shown
{
public:
    Shown()
    {
        grid.setColumnCount(3);
        grid.setDefaultCellStyle({.back = white, .fore = Qt::black});
        grid.setRowsDefaultCellStyle({.selectionBack = selectedBack, .selectionFore = Qt::black});
        grid.setAlternatingRowsDefaultCellStyle({.back = oldLace});
        grid.setGridColor(indianRed);
        grid.appendTextRows({{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}, {u"e"_s}, {u"f"_s}});
        grid.resize(500, 300);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentCell(std::nullopt);
        grid.clearSelection();
    }

    QImage paint() const { return grid.view()->viewport()->grab().toImage(); }
    QRect cell(int row, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(row, column));
    }
    // A point in the cell's top padding, clear of its text and its lines.
    QColor backAt(const QImage &image, int row, int column) const
    {
        const QRect r = cell(row, column);
        return image.pixelColor(r.right() - 3, r.top() + 1);
    }

    Grid grid;
};

TEST(GridStyle, paintedColoursAreTheEffectiveStyle)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setOwnStyle({1, 0}, {.back = Qt::yellow});
    grid.setOwnStyle({2, 1}, {.back = Qt::yellow}); // selected: the selection colour wins
    grid.selectCell({2, 1});
    const QImage image = shown.paint();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const CellRef cell{row, column};
            const EffectiveStyle style = grid.effectiveStyle(cell);
            const QColor expected = grid.isCellSelected(cell) ? style.selectionBack : style.back;
            EXPECT_EQ(shown.backAt(image, row, column), expected) << row << " " << column;
        }
    }
    EXPECT_EQ(shown.backAt(image, 1, 0), QColor(Qt::yellow));
    EXPECT_EQ(shown.backAt(image, 1, 1), oldLace);
    EXPECT_EQ(shown.backAt(image, 2, 1), selectedBack);
    EXPECT_EQ(shown.backAt(image, 0, 0), white);

    grid.setRowSelected(3, true); // whole rows paint selected too
    EXPECT_EQ(shown.backAt(shown.paint(), 3, 2), selectedBack);
}

TEST(GridPaintingHook, dropsTheRightAndBottomGridLines)
{
    Shown shown;
    Grid &grid = shown.grid;
    std::vector<std::pair<int, int>> seen;
    grid.onCellPainting = [&](CellPaintingArgs &args) {
        seen.emplace_back(args.row, args.column);
        if (args.row == 0 && args.column == 0) {
            args.right = BorderStyle::None;
        }
        if (args.row == 1 && args.column == 1) {
            args.bottom = BorderStyle::None;
        }
        if (args.row == 2 && args.column == 2) {
            args.right = args.bottom = BorderStyle::None;
        }
    };
    grid.view()->viewport()->update();
    const QImage image = shown.paint();
    const auto rightEdge = [&](int row, int column) {
        const QRect r = shown.cell(row, column);
        return image.pixelColor(r.right(), r.top() + 3);
    };
    const auto bottomEdge = [&](int row, int column) {
        const QRect r = shown.cell(row, column);
        return image.pixelColor(r.right() - 3, r.bottom());
    };
    EXPECT_EQ(rightEdge(0, 0), white);
    EXPECT_EQ(bottomEdge(0, 0), indianRed);
    EXPECT_EQ(rightEdge(0, 1), indianRed);
    EXPECT_EQ(bottomEdge(1, 1), oldLace);
    EXPECT_EQ(rightEdge(1, 1), indianRed);
    EXPECT_EQ(bottomEdge(1, 0), indianRed);
    EXPECT_EQ(rightEdge(2, 2), white);
    EXPECT_EQ(bottomEdge(2, 2), white);

    seen.clear();
    (void)grid.grab(); // headers too: -1 for the other index
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair(-1, 1)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair(2, -1)), seen.end());
}

TEST(GridPaintingHook, rowPostPaintRunsForEachPaintedRow)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setRowsVisible({1}, false);
    std::vector<int> painted;
    grid.onRowPostPaint = [&](int row) {
        painted.push_back(row);
    };
    (void)shown.paint();
    EXPECT_EQ(painted, (std::vector<int>{0, 2, 3, 4}));
}

TEST(GridRowHeaders, widthIsFixedOrFollowsTheNumbers)
{
    Shown shown;
    Grid &grid = shown.grid;
    const int oneDigit = grid.view()->verticalHeader()->width();
    grid.appendTextRows(std::vector<std::vector<QString>>(5, {u"x"_s})); // 10 rows
    const int twoDigits = grid.view()->verticalHeader()->width();
    EXPECT_GT(twoDigits, oneDigit);
    grid.removeRows(0, 5);
    EXPECT_EQ(grid.view()->verticalHeader()->width(), oneDigit);
    grid.setRowHeadersWidth(60);
    grid.appendTextRows(std::vector<std::vector<QString>>(200, {u"x"_s}));
    EXPECT_EQ(grid.view()->verticalHeader()->width(), 60);
    EXPECT_EQ(grid.view()->verticalHeader()->width(), 60);
}

TEST(GridColumns, sizedToCellsFollowTheWidestCellOnOneLine)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .wrap = true});
    grid.setAutoRowHeights(true);
    grid.setColumn(1, {.header = u"Наименование"_s, .minimumWidth = 40, .sizeToCells = true});
    const auto shownWidth = [&] {
        return grid.view()->columnWidth(1);
    };
    const int empty = grid.columnWidth(1); // the header text's width: the cells are short
    EXPECT_GT(empty, 40);
    EXPECT_EQ(shownWidth(), empty);
    EXPECT_EQ(grid.columnWidth(0), 100);

    const QString longText = u"Хлеб, молоко, масло, сыр и ещё много всего к чаю"_s;
    grid.setValue({2, 1}, longText);
    const int wide = grid.columnWidth(1);
    EXPECT_GT(wide, empty + 100);
    EXPECT_EQ(shownWidth(), wide);
    EXPECT_EQ(grid.rowHeight(2), 24); // it does not wrap: the column grew instead

    const std::vector<QByteArrayView> lines = {"x\tкоротко"};
    linerows::appendUtf8Rows(grid, lines);
    EXPECT_EQ(grid.columnWidth(1), wide);
    grid.view()->horizontalHeader()->resizeSection(1, 20); // the user cannot narrow it
    EXPECT_EQ(shownWidth(), wide);

    grid.setValue({2, 1}, u"сыр"_s); // the widest cell got shorter
    EXPECT_LT(grid.columnWidth(1), wide);
    grid.setValue({0, 1}, longText);
    EXPECT_EQ(grid.columnWidth(1), wide);
    grid.removeRow(0);
    EXPECT_EQ(grid.columnWidth(1), empty);

    // The same through a write of many cells of the column at once (a calculation's results).
    const std::vector<int> rows = {0, 1};
    grid.setColumnValues(1, rows, std::vector<CellValue>{u"x"_s, longText});
    EXPECT_EQ(grid.columnWidth(1), wide);
    EXPECT_EQ(shownWidth(), wide);
    grid.setColumnValues(1, rows, std::vector<CellValue>{u"x"_s, u"сыр"_s});
    EXPECT_EQ(grid.columnWidth(1), empty);
    EXPECT_EQ(shownWidth(), empty);
}

// A long table is measured in blocks of rows by several threads: its columns come out as wide
// as those of a short table holding the same widest cells, wherever they stand, and whatever
// has to be measured by layout (a wide row, own styles, characters outside the advance table).
TEST(GridColumns, aLongTableIsAsWideAsItsWidestCells)
{
    const auto sizedGrid = [](Grid &grid) {
        grid.setColumnCount(4);
        for (int column = 1; column < 4; ++column) {
            grid.setColumn(column, {.header = u"н"_s, .minimumWidth = 6, .sizeToCells = true});
        }
    };
    const QByteArray plain = "1\tхлеб\t12,5\tмолоко";
    const std::vector<std::pair<int, QByteArray>> widest = {
        {0, "2\tбатон нарезной\t1\t1"},                // the first row
        {17'321, "3\tx\t1234567,89\tx"},               // inside a block
        {29'999, "4\tx\t1\tсметана, кефир и ряженка"}, // the last row
    };
    Grid longTable;
    sizedGrid(longTable);
    std::vector<QByteArray> lines(30'000, plain);
    for (const auto &[row, line] : widest) {
        lines[size_t(row)] = line;
    }
    const std::vector<QByteArrayView> views(lines.begin(), lines.end());
    linerows::appendUtf8Rows(longTable, views);
    Grid shortTable;
    sizedGrid(shortTable);
    std::vector<QByteArray> few{plain};
    for (const auto &entry : widest) {
        few.push_back(entry.second);
    }
    linerows::appendUtf8Rows(shortTable, std::vector<QByteArrayView>(few.begin(), few.end()));
    for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(longTable.columnWidth(column), shortTable.columnWidth(column)) << column;
    }

    // Rows measured by layout, among the thousands, widen the columns as they should.
    for (Grid *grid : {&longTable, &shortTable}) {
        grid->setValue({1, 1}, u"строка\nс переносом, очень длинная"_s); // a wide row
        grid->setValue({2, 2}, u"счёт № 17 — 2 500 € за чай"_s);
        CellStyle big;
        big.font = QFont(grid->font().family(), 30);
        grid->setOwnStyle({3, 3}, big);
        grid->setValue({3, 3}, u"крупно"_s);
        linerows::appendUtf8Rows(*grid, views); // and a whole new block measured again
    }
    for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(longTable.columnWidth(column), shortTable.columnWidth(column)) << column;
        EXPECT_GT(longTable.columnWidth(column), 100) << column;
    }

    // A whole column written at once is measured by several threads too, and a new widest cell
    // may be one the layout measures (characters outside the advance table) or a plain one.
    // Each write changes every filler cell, and keeps the widest cells written before.
    const auto writeColumn
        = [](Grid &grid, const QString &filler, const std::map<int, QString> &special) {
              std::vector<int> rows;
              std::vector<CellValue> values;
              for (int row = 0; row + 1 < grid.rowCount(); ++row) {
                  rows.push_back(row);
                  const auto found = special.find(row);
                  values.emplace_back(found == special.end() ? filler : found->second);
              }
              grid.setColumnValues(3, rows, values);
          };
    const int last = longTable.rowCount() - 2;
    const QString texts[] = {u"молоко"_s, u"№ 1 — чай, № 2 — сахар, № 3 — соль"_s,
                             u"молоко и хлеб, сыр и масло, чай и сахар, соль и спички"_s};
    const int longRows[] = {last, 17'321, 5};
    const int shortRows[] = {2, 1, 0};
    std::map<int, QString> inLong{{3, u"крупно"_s}};
    std::map<int, QString> inShort{{3, u"крупно"_s}};
    for (int step = 0; step < 3; ++step) {
        inLong[longRows[step]] = texts[step];
        inShort[shortRows[step]] = texts[step];
        const QString filler = step % 2 ? u"м"_s : u"н"_s;
        writeColumn(longTable, filler, inLong);
        writeColumn(shortTable, filler, inShort);
        EXPECT_EQ(longTable.columnWidth(3), shortTable.columnWidth(3)) << step;
    }
    EXPECT_GT(longTable.columnWidth(3), 300);
}

TEST(GridRowHeights, followWrappedTextOfTheChangedRowsOnly)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .wrap = true});
    grid.setAutoRowHeights(true);
    QHeaderView *rows = grid.view()->verticalHeader();
    EXPECT_EQ(rows->sectionResizeMode(0), QHeaderView::Fixed); // never sized to contents
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.rowHeight(row), 24);
    }

    const QString longText = u"Хлеб, молоко, масло, сыр и ещё много всего к чаю"_s;
    QSignalSpy resized(rows, &QHeaderView::sectionResized);
    grid.setValue({2, 1}, longText);
    ASSERT_EQ(resized.size(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 2);
    const int tall = grid.rowHeight(2);
    EXPECT_GT(tall, 40);
    EXPECT_EQ(grid.rowHeight(1), 24);

    // The stored bytes of a file line measure like the same text set as a value.
    const QByteArray line = "x\t" + longText.toUtf8();
    const std::vector<QByteArrayView> lines = {line, "short"};
    resized.clear();
    linerows::appendUtf8Rows(grid,
                             lines); // rows 4 and 5, the first of them even: same style as row 2
    ASSERT_EQ(resized.size(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 4);
    EXPECT_EQ(grid.rowHeight(4), tall);
    EXPECT_EQ(grid.rowHeight(5), 24);

    grid.setValue({2, 1}, u"short"_s);
    EXPECT_EQ(grid.rowHeight(2), 24);
    grid.setOwnStyle({0, 0}, {.font = QFont(grid.font().family(), 40)});
    EXPECT_GT(grid.rowHeight(0), 40);

    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .wrap = false});
    EXPECT_EQ(grid.rowHeight(4), 24);
    grid.setAutoRowHeights(false);
    EXPECT_EQ(grid.rowHeight(0), 24);
}

// A row named twice in one write of a column (cells of overlapping selected ranges emptied, a
// calculation that meets a row again) takes the writes in their order: the last value shows,
// and the row's height and its column's width follow it, each change announced and measured
// once.
TEST(GridRowHeights, aRowWrittenTwiceInOneColumnWriteEndsWithItsLastValue)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .wrap = true});
    grid.setAutoRowHeights(true);
    const QString longText = u"Хлеб, молоко, масло, сыр и ещё много всего к чаю"_s;
    grid.setValue({0, 1}, longText); // row 0 has row 2's style: the height a long text gives
    const int tall = grid.rowHeight(0);
    ASSERT_GT(tall, 40);

    const std::vector<int> rows = {2, 3, 2};
    grid.setColumnValues(1, rows, std::vector<CellValue>{longText, u"x"_s, u"сыр"_s});
    EXPECT_EQ(grid.text({2, 1}), u"сыр"_s);
    EXPECT_EQ(grid.text({3, 1}), u"x"_s);
    EXPECT_EQ(grid.rowHeight(2), 24);

    const std::vector<int> twice = {2, 2};
    grid.setColumnValues(1, twice, std::vector<CellValue>{u"сыр"_s, longText});
    EXPECT_EQ(grid.text({2, 1}), longText);
    EXPECT_EQ(grid.rowHeight(2), tall);
    grid.setColumnValues(1, twice, std::vector<CellValue>{longText, 7.5});
    EXPECT_EQ(grid.value({2, 1}), CellValue(7.5));
    EXPECT_EQ(grid.text({2, 1}), u"7,5"_s);
    EXPECT_EQ(grid.rowHeight(2), 24);

    // The model hands the rows that changed on once each, ascending, and announces each once.
    QSignalSpy changed(grid.model(), &GridModel::dataChanged);
    std::vector<int> handed;
    const std::vector<int> again = {3, 1, 3, 1, 2};
    grid.model()->setColumnValues(
        1, again, std::vector<CellValue>{u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s},
        [&](std::span<const int> stored) { handed.assign(stored.begin(), stored.end()); });
    EXPECT_EQ(handed, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 3);
    EXPECT_EQ(grid.text({1, 1}), u"г"_s);
    EXPECT_EQ(grid.text({3, 1}), u"в"_s);

    // A column sized to its cells follows the last value too.
    grid.setColumn(2, {.header = u"н"_s, .minimumWidth = 6, .sizeToCells = true});
    const int narrow = grid.columnWidth(2);
    grid.setColumnValues(2, twice, std::vector<CellValue>{u"x"_s, longText});
    const int wide = grid.columnWidth(2);
    EXPECT_GT(wide, narrow + 100);
    grid.setColumnValues(2, twice, std::vector<CellValue>{longText, u"x"_s});
    EXPECT_LT(grid.columnWidth(2), wide);
}

// A wrapped text far longer than the view can show is measured over the part that can show: its
// row is at least as tall as the view (the painting stops there) and no taller for a text twice
// as long, not laid out whole, whether the row is narrow (stored bytes) or wide (a line break).
TEST(GridRowHeights, aHugeWrappedTextIsMeasuredOverThePartThatCanShow)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .wrap = true});
    grid.setAutoRowHeights(true);
    const int viewport = grid.view()->viewport()->height();
    QString words;
    for (int i = 0; i < 100'000; ++i) {
        words += u"молоко "_s;
    }
    const QString twice = words + words + u"хлеб"_s;
    words += u"хлеб"_s;
    for (const QString &start : {QString(), u"начало\n"_s}) {
        grid.setValue({1, 1}, start + words);
        grid.setValue({3, 1}, start + twice); // rows of the same parity: the same style
        EXPECT_GE(grid.rowHeight(1), viewport) << start.size();
        EXPECT_EQ(grid.rowHeight(3), grid.rowHeight(1)) << start.size();
    }
    EXPECT_EQ(grid.text({3, 1}), u"начало\n"_s + twice);
}

TEST(GridRowHeights, hiddenRowsComeBackWithTheirHeight)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setDefaultCellStyle({.wrap = true});
    grid.setAutoRowHeights(true);
    grid.setRowsVisible({1}, false);
    grid.setValue({1, 0}, u"одно два три четыре пять шесть семь восемь девять десять"_s);
    EXPECT_EQ(grid.rowHeight(1), 0);
    grid.showAllRows();
    EXPECT_GT(grid.rowHeight(1), 24);
}

} // namespace
