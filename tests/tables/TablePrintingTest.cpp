// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The page routine on a plain grid: rows a page, column bands for tables wider than the paper,
// the cells' rectangles, colours and texts.

#include "tables/TablePrinting.h"
#include "testing/RecordingPrinting.h"

#include "toolkit/Printing.h"
#include "toolkit/grid/Grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A4 with 1-inch margins, in hundredths of an inch.
constexpr double a4Long = 1169.29 - 200;
constexpr double a4Short = 826.77 - 200;

struct Page
{
    std::vector<toolkit::PageOp> ops;
};

class Surface : public toolkit::PageSurface
{
public:
    Surface(double width, double height, Page &page)
        : m_bounds(0, 0, width, height)
        , m_page(page)
    { }
    QRectF marginBounds() const override { return m_bounds; }
    void fillRect(const QRectF &rect, const QColor &color) override
    {
        m_page.ops.push_back({toolkit::PageOp::Fill, rect, {}, {}, color});
    }
    void drawText(const QString &text, const QFont &font, const QColor &color, QPointF at) override
    {
        m_page.ops.push_back({toolkit::PageOp::Text, QRectF(at, QSizeF()), text, font, color});
    }
    void drawTextIn(const QString &text, const QFont &font, const QColor &color,
                    const QRectF &rect) override
    {
        m_page.ops.push_back({toolkit::PageOp::TextIn, rect, text, font, color});
    }
    qreal lineHeight(const QFont &) const override { return 16; }

private:
    QRectF m_bounds;
    Page &m_page;
};

// Prints the whole grid as the print command would, from row 0 and band 0.
std::vector<Page> printAll(const toolkit::Grid &grid, double width, double height)
{
    std::vector<Page> pages;
    int row = 0;
    int band = 0;
    bool more = true;
    while (more && pages.size() < 1000) {
        pages.emplace_back();
        Surface surface(width, height, pages.back());
        more = tables::printTablePage(grid, surface, row, band);
    }
    EXPECT_EQ(row, 0);
    EXPECT_EQ(band, 0);
    return pages;
}

// The rows a page holds: its fills' distinct top edges.
int rowsOn(const Page &page)
{
    std::set<double> tops;
    for (const toolkit::PageOp &op : page.ops) {
        if (op.kind == toolkit::PageOp::Fill) {
            tops.insert(op.rect.top());
        }
    }
    return int(tops.size());
}

std::vector<int> rowsPerPage(const std::vector<Page> &pages)
{
    std::vector<int> counts;
    for (const Page &page : pages) {
        counts.push_back(rowsOn(page));
    }
    return counts;
}

// A grid of `rows` rows (the row for new entries the last of them) and columns of these widths.
std::unique_ptr<toolkit::Grid> makeGrid(int rows, std::vector<int> widths)
{
    auto grid = std::make_unique<toolkit::Grid>();
    for (const int width : widths) {
        grid->appendColumn({{}, {}, width, 6, {}, {}, 0});
    }
    for (int row = 0; row + 1 < rows; ++row) {
        grid->appendRow({u"r%1"_s.arg(row)});
    }
    return grid;
}

} // namespace

TEST(TablePrinting, RowsAPageFollowTheMarginArea)
{
    struct Case
    {
        int rows;
        bool landscape;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {1, true, {1}},          {3, true, {3}},    {26, true, {26}},     {27, true, {26, 1}},
        {53, true, {26, 26, 1}}, {40, false, {40}}, {41, false, {40, 1}},
    };
    for (const Case &c : cases) {
        const auto grid = makeGrid(c.rows, {100, 200, 300});
        const std::vector<Page> pages
            = c.landscape ? printAll(*grid, a4Long, a4Short) : printAll(*grid, a4Short, a4Long);
        EXPECT_EQ(rowsPerPage(pages), c.pages) << c.rows << (c.landscape ? " landscape" : "");
    }
}

TEST(TablePrinting, EveryPageHoldsARowEvenWhenNoneFits)
{
    const auto grid = makeGrid(3, {100});
    EXPECT_EQ(rowsPerPage(printAll(*grid, 500, 10)), (std::vector<int>{1, 1, 1}));
}

TEST(TablePrinting, CellsAreRectanglesOfTheColumnWidthAndTwentyFourUnitsHigh)
{
    const auto grid = makeGrid(3, {100, 250});
    grid->setValue({1, 1}, u"длинный текст, который не помещается в ячейку"_s);
    const std::vector<Page> pages = printAll(*grid, a4Long, a4Short);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<QRectF> fills;
    std::vector<toolkit::PageOp> texts;
    for (const toolkit::PageOp &op : pages[0].ops) {
        (op.kind == toolkit::PageOp::Fill ? fills.push_back(op.rect) : texts.push_back(op));
    }
    const std::vector<QRectF> expected{{0, 0, 100, 24},    {100, 0, 250, 24}, {0, 24, 100, 24},
                                       {100, 24, 250, 24}, {0, 48, 100, 24},  {100, 48, 250, 24}};
    EXPECT_EQ(fills, expected);
    // Texts are laid out in their cell's rectangle, in Arial 10; empty cells draw none.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"r0"_s);
    EXPECT_EQ(texts[2].kind, toolkit::PageOp::TextIn);
    EXPECT_EQ(texts[2].rect, QRectF(100, 24, 250, 24));
    EXPECT_EQ(texts[2].font.family(), u"Arial"_s);
    EXPECT_EQ(texts[2].font.pointSizeF(), 10);
}

TEST(TablePrinting, EffectiveBackgroundsAndOwnTextColoursArePrintedButNotOwnFonts)
{
    const auto grid = makeGrid(3, {100});
    grid->setDefaultCellStyle({QColor(Qt::white), QColor(Qt::black), {}, {}, {}, {}, {}});
    grid->setAlternatingRowsDefaultCellStyle({QColor(u"OldLace"_s), {}, {}, {}, {}, {}, {}});
    QFont big(u"Times New Roman"_s, 30);
    grid->setOwnStyle({0, 0}, {QColor(Qt::yellow), QColor(Qt::blue), big, {}, {}, {}, {}});
    grid->selectCell({2, 0}); // selection colours are not printed
    const std::vector<Page> pages = printAll(*grid, a4Long, a4Short);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<toolkit::PageOp> &ops = pages[0].ops;
    ASSERT_EQ(ops.size(), 5u); // fill, text, fill, text, fill (the row for new entries)
    EXPECT_EQ(ops[0].color, QColor(Qt::yellow));
    EXPECT_EQ(ops[1].color, QColor(Qt::blue));
    EXPECT_EQ(ops[1].font, tables::printFont());
    EXPECT_EQ(ops[2].color, QColor(u"OldLace"_s));
    EXPECT_EQ(ops[3].color, QColor(Qt::black));
    EXPECT_EQ(ops[4].color, QColor(Qt::white));
}

TEST(TablePrinting, HiddenRowsArePrinted)
{
    const auto grid = makeGrid(4, {100});
    grid->setRowsVisible({1}, false);
    EXPECT_EQ(rowsPerPage(printAll(*grid, a4Long, a4Short)), std::vector<int>{4});
}

TEST(TablePrinting, AWideTableIsPrintedInBandsOfWholeColumns)
{
    const auto grid = makeGrid(27, {400, 400, 400, 100, 1200, 50});
    // 400 + 400 fit 969; the third column starts the next band; the 1200 is a band of its own.
    EXPECT_EQ(tables::columnBands(*grid, a4Long),
              (std::vector<std::pair<int, int>>{{0, 2}, {2, 4}, {4, 5}, {5, 6}}));
    const std::vector<Page> pages = printAll(*grid, a4Long, a4Short);
    EXPECT_EQ(rowsPerPage(pages), (std::vector<int>{26, 1, 26, 1, 26, 1, 26, 1}));
    // Every band starts at the left margin and the top row; page 3 is columns 2 and 3, which
    // hold no text.
    const toolkit::PageOp &first = pages[2].ops.front();
    EXPECT_EQ(first.rect, QRectF(0, 0, 400, 24));
    double right = 0;
    for (const toolkit::PageOp &op : pages[2].ops) {
        EXPECT_EQ(op.kind, toolkit::PageOp::Fill);
        right = std::max(right, op.rect.right());
    }
    EXPECT_EQ(right, 500);
}

TEST(TablePrinting, ATableThatFitsIsOneBand)
{
    const auto grid = makeGrid(2, {300, 300, 300});
    EXPECT_EQ(tables::columnBands(*grid, a4Long), (std::vector<std::pair<int, int>>{{0, 3}}));
    toolkit::Grid empty;
    EXPECT_EQ(tables::columnBands(empty, a4Long), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(TablePrinting, ATableALittleWiderThanThePageIsPrintedSmallerOnePageWide)
{
    struct Case
    {
        const char *name;
        std::vector<int> widths;
        std::vector<std::pair<int, int>> bands; // empty: one band, scaled
    };
    // 1.2 and 1.3 times the margin area shrink; 1.31 times goes to bands at full size.
    const Case cases[] = {
        {"1.2", {400, 400, 363}, {}},
        {"1.3", {400, 400, 460}, {}},
        {"1.31", {400, 400, 470}, {{0, 2}, {2, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto grid = makeGrid(40, c.widths);
        const double tableWidth = std::accumulate(c.widths.begin(), c.widths.end(), 0.0);
        const double scale = tables::printScale(*grid, a4Long);
        const std::vector<Page> pages = printAll(*grid, a4Long, a4Short);
        if (!c.bands.empty()) {
            EXPECT_EQ(scale, 1);
            EXPECT_EQ(tables::columnBands(*grid, a4Long), c.bands);
            EXPECT_EQ(rowsPerPage(pages), (std::vector<int>{26, 14, 26, 14}));
            continue;
        }
        EXPECT_DOUBLE_EQ(scale, a4Long / tableWidth);
        // Rows shrink with the columns: more of them on a page, all columns on each.
        const int perPage = int(a4Short / (24 * scale));
        EXPECT_GT(perPage, 26);
        EXPECT_EQ(rowsPerPage(pages), (std::vector<int>{perPage, 40 - perPage}));
        for (const Page &page : pages) {
            double right = 0;
            double bottom = 0;
            for (const toolkit::PageOp &op : page.ops) {
                right = std::max(right, op.rect.right());
                bottom = std::max(bottom, op.rect.bottom());
                if (op.kind == toolkit::PageOp::TextIn) {
                    EXPECT_NEAR(op.font.pointSizeF(), 10 * scale, 0.01);
                }
            }
            EXPECT_NEAR(right, a4Long, 1e-6);
            EXPECT_LE(bottom, a4Short + 1e-6);
        }
        const toolkit::PageOp &second = pages.front().ops.at(2); // the second cell's fill
        EXPECT_EQ(second.kind, toolkit::PageOp::Fill);
        EXPECT_DOUBLE_EQ(second.rect.left(), 400 * scale);
        EXPECT_DOUBLE_EQ(second.rect.height(), 24 * scale);
    }
}
