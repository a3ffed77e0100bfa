// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The free pixels around a cell's text, where the grid shows them: between the grid lines and
// the painted text of cells and headers, in the heights of rows that follow their text, in the
// width of a column sized to its cells and of the row header sized to its numbers. Positions
// are found in pictures of the view and compared with the same text drawn at a known place, so
// that they hold in any font.

#include "toolkit/grid/Grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Free pixels between a cell's text and its edges: on the left and the right (before the grid
// line), above and below (before the grid line).
constexpr int marginX = 3;
constexpr int marginY = 2;
// The row header's room for the current-row mark, beside its number.
constexpr int rowMarkSpace = 20;

const QColor white(Qt::white);
const QColor indianRed(205, 92, 92);

// The pixels of `part` that are not `back`: where the text's ink lies. In device pixels, as are
// all rectangles of ink here: on a screen of two device pixels a pixel, all figures double.
QRect inkIn(const QImage &image, const QRect &part, const QColor &back)
{
    QRect ink;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (image.pixelColor(x, y) != back) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

int ratioOf(const QImage &image)
{
    return qRound(image.devicePixelRatio());
}

QRect devicePixels(const QRect &rect, int ratio)
{
    return {rect.topLeft() * ratio, rect.size() * ratio};
}

// The ink of a text drawn into `rect` of a picture like `like` (its format and pixel ratio, so
// that it is drawn alike): what the text's own side bearings and line spacing give, without a
// grid.
QRect referenceInk(const QImage &like, const QRect &rect, const QFont &font, int flags,
                   const QString &text)
{
    const int ratio = ratioOf(like);
    QImage image((rect.right() + 20) * ratio, (rect.bottom() + 20) * ratio, like.format());
    image.setDevicePixelRatio(ratio);
    image.fill(white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect, flags, text);
    }
    return inkIn(image, image.rect(), white);
}

class Shown
{
public:
    Shown()
    {
        grid.setDefaultCellStyle({.back = white, .fore = Qt::black});
        grid.setGridColor(indianRed);
        grid.resize(700, 300);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QImage cells() const { return grid.view()->viewport()->grab().toImage(); }
    QRect cell(int row, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(row, column));
    }
    // The cell in device pixels.
    QRect cellPixels(const QImage &image, int row, int column) const
    {
        return devicePixels(cell(row, column), ratioOf(image));
    }
    // Where the text of the cell shows, the cell's grid lines left aside.
    QRect ink(const QImage &image, CellRef at) const
    {
        const int ratio = ratioOf(image);
        return inkIn(image, cellPixels(image, at.row, at.column).adjusted(0, 0, -ratio, -ratio),
                     white);
    }

    Grid grid;
};

struct MarginCase
{
    const char *name;
    Qt::Alignment alignment;
};

} // namespace

// The text sits that many pixels from the edge it is aligned to: 3 from the left edge and from
// the grid line on the right, 2 from the top and from the grid line below.
TEST(GridTextMargins, paintedTextKeepsItsDistanceFromTheCellsEdges)
{
    const MarginCase cases[] = {
        {"top left", Qt::AlignTop | Qt::AlignLeft},
        {"bottom right", Qt::AlignBottom | Qt::AlignRight},
        {"top right", Qt::AlignTop | Qt::AlignRight},
        {"bottom left", Qt::AlignBottom | Qt::AlignLeft},
    };
    const QString text = u"Жук 45,5"_s;
    Shown shown;
    Grid &grid = shown.grid;
    grid.setColumnCount(int(std::size(cases)));
    for (int column = 0; column < int(std::size(cases)); ++column) {
        grid.setColumn(column, {.width = 120, .style = {.alignment = cases[column].alignment}});
    }
    grid.appendTextRows({std::vector<QString>(std::size(cases), text)});
    grid.setCurrentCell(std::nullopt);
    grid.clearSelection();
    const QImage image = shown.cells();
    const QFont font = grid.effectiveStyle({0, 0}).font;
    // The reference text drawn into a rectangle at (100, 100), 200 wide and 60 high.
    const QRect place(100, 100, 200, 60);
    const int ratio = ratioOf(image);
    const QRect placed = devicePixels(place, ratio);
    for (int column = 0; column < int(std::size(cases)); ++column) {
        const MarginCase &c = cases[size_t(column)];
        SCOPED_TRACE(c.name);
        const QRect cell = shown.cellPixels(image, 0, column);
        const QRect ink = shown.ink(image, {0, column});
        ASSERT_FALSE(ink.isEmpty());
        const QRect reference = referenceInk(image, place, font, int(c.alignment), text);
        ASSERT_FALSE(reference.isEmpty());
        // The text shows whole.
        EXPECT_EQ(ink.width(), reference.width());
        EXPECT_EQ(ink.height(), reference.height());
        if (c.alignment & Qt::AlignLeft) {
            EXPECT_EQ(ink.left() - cell.left(), ratio * marginX + reference.left() - placed.left());
        } else {
            // The cell's last pixels are the grid line.
            EXPECT_EQ(cell.right() - ratio - ink.right(),
                      ratio * marginX + placed.right() - reference.right());
        }
        if (c.alignment & Qt::AlignTop) {
            EXPECT_EQ(ink.top() - cell.top(), ratio * marginY + reference.top() - placed.top());
        } else {
            EXPECT_EQ(cell.bottom() - ratio - ink.bottom(),
                      ratio * marginY + placed.bottom() - reference.bottom());
        }
    }
}

// A row that follows its text is the text's height and the free pixels above and below it; a
// text wraps at the width its column leaves between the margins.
TEST(GridTextMargins, rowsAreAsHighAsTheirTextAndItsMargins)
{
    Shown shown;
    Grid &grid = shown.grid;
    QFont font = grid.gridFont();
    font.setPixelSize(30); // a line higher than the row template
    grid.setDefaultCellStyle({.back = white, .fore = Qt::black, .font = font, .wrap = true});
    grid.setAutoRowHeights(true);
    grid.setColumnCount(2);
    grid.setColumn(0, {.width = 200});
    grid.setColumn(1, {.width = 160});
    const QString longText = u"молоко хлеб сметана творог кефир ряженка"_s;
    grid.appendTextRows({{u"Жук"_s, u"a"_s}, {u"a"_s, longText}});
    const QFontMetrics metrics(font);
    ASSERT_GT(metrics.height() + 2 * marginY, grid.rowTemplateHeight());
    EXPECT_EQ(grid.rowHeight(0), metrics.height() + 2 * marginY);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRect wrapped = metrics.boundingRect(
        QRect(0, 0, grid.columnWidth(1) - 2 * marginX - 1, 1 << 20), flags, longText);
    ASSERT_GT(wrapped.height(), 2 * metrics.height()); // three lines and more
    EXPECT_EQ(grid.rowHeight(1), wrapped.height() + 2 * marginY);

    // Every line of it shows: as high as the same text wrapped at that width.
    grid.setCurrentCell(std::nullopt);
    grid.clearSelection();
    const QImage image = shown.cells();
    const QRect ink = shown.ink(image, {1, 1});
    const QRect place(0, 0, grid.columnWidth(1) - 2 * marginX - 1, wrapped.height());
    EXPECT_EQ(ink.height(), referenceInk(image, place, font, flags, longText).height());
}

// A column sized to its cells shows its widest text whole on one line, its margins free.
TEST(GridTextMargins, aColumnSizedToItsCellsShowsItsWidestTextWhole)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setColumnCount(2);
    grid.setColumn(1, {.header = u"н"_s, .minimumWidth = 6, .sizeToCells = true});
    const QString widest = u"Хлеб, молоко, масло, сыр и ещё много всего к чаю"_s;
    grid.appendTextRows({{u"x"_s, u"сыр"_s}, {u"x"_s, widest}});
    grid.setCurrentCell(std::nullopt);
    grid.clearSelection();
    const QImage image = shown.cells();
    const QFont font = grid.effectiveStyle({1, 1}).font;
    const int flags = int(Qt::AlignLeft | Qt::AlignVCenter);
    const QRect reference = referenceInk(image, QRect(0, 0, 2000, 40), font, flags, widest);
    const int ratio = ratioOf(image);
    const QRect cell = shown.cellPixels(image, 1, 1);
    const QRect ink = shown.ink(image, {1, 1});
    EXPECT_EQ(ink.width(), reference.width());
    EXPECT_EQ(ink.left() - cell.left(), ratio * marginX + reference.left());
    EXPECT_GE(cell.right() - ratio - ink.right(), ratio * marginX);
    // Not much wider than the text: a few pixels, not another word.
    EXPECT_LE(grid.columnWidth(1),
              QFontMetrics(font).horizontalAdvance(widest) * 21 / 20 + 2 * marginX + 10);
}

// The row header is as wide as its widest number, the margins and the room for the current-row
// mark; its numbers are painted from the left margin.
TEST(GridTextMargins, rowHeaderFitsItsNumbersTheMarginsAndTheRowMark)
{
    Shown shown;
    Grid &grid = shown.grid;
    grid.setColumnCount(1);
    grid.setRowHeadersDefaultCellStyle({.back = white, .fore = Qt::black});
    QHeaderView *header = grid.view()->verticalHeader();
    const QFont font = grid.gridFont();
    for (const int rows : {1, 9, 10, 1000}) {
        SCOPED_TRACE(rows);
        grid.setRowCount(rows);
        const int digits = int(QString::number(rows).size());
        const int numbers = QFontMetrics(font).horizontalAdvance(QString(digits, u'0'));
        EXPECT_EQ(header->width(), numbers + 2 * marginX + rowMarkSpace);
    }
    const QImage image = header->grab().toImage();
    const int ratio = ratioOf(image);
    const QRect section(0, header->sectionViewportPosition(0), header->width(),
                        header->sectionSize(0));
    const QRect ink
        = inkIn(image, devicePixels(section, ratio).adjusted(0, 0, -ratio, -ratio), white);
    const QRect reference = referenceInk(image, QRect(0, 0, 100, section.height() - 1), font,
                                         int(Qt::AlignLeft | Qt::AlignVCenter), u"1"_s);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.left(), ratio * marginX + reference.left());
}
