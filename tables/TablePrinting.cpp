// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TablePrinting.h"

#include "toolkit/Printing.h"
#include "toolkit/grid/Grid.h"

#include <algorithm>

namespace tables {

// Lays a grid out on paper one page per call, keeping its place only in the caller's row and band.
// Each printTablePage call works out scale and bands afresh from the column widths, so these and
// the margins must stay the same until the last page. The bands are cut only when printScale gives
// 1.
QFont printFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    return font;
}

std::vector<std::pair<int, int>> columnBands(const toolkit::Grid &grid, double width)
{
    std::vector<std::pair<int, int>> bands;
    const int columns = grid.columnCount();
    int first = 0;
    double used = 0;
    for (int column = 0; column < columns; ++column) {
        const double columnWidth = grid.columnWidth(column);
        // The first test keeps a band from being empty: widths 300, 900, 200 on 700 give [0,1),
        // [1,2), [2,3).
        if (column > first && used + columnWidth > width) {
            bands.emplace_back(first, column);
            first = column;
            used = 0;
        }
        used += columnWidth;
    }
    bands.emplace_back(first, columns);
    return bands;
}

double printScale(const toolkit::Grid &grid, double width)
{
    double tableWidth = 0;
    for (int column = 0; column < grid.columnCount(); ++column) {
        tableWidth += grid.columnWidth(column);
    }
    // On a width of 700 the limit is 910: a table of 875 prints at 0.8, one of 1000 at 1.
    return tableWidth > width && tableWidth <= width * maximumShrink ? width / tableWidth : 1.0;
}

bool printTablePage(const toolkit::Grid &grid, toolkit::PageSurface &surface, int &row, int &band)
{
    const QRectF margins = surface.marginBounds();
    const double scale = printScale(grid, margins.width());
    QFont font = printFont();
    font.setPointSizeF(font.pointSizeF() * scale);
    const double rowHeight = printRowHeight * scale;
    const auto bands = scale < 1 ? std::vector<std::pair<int, int>>{{0, grid.columnCount()}}
                                 : columnBands(grid, margins.width());
    band = std::clamp(band, 0, int(bands.size()) - 1);
    const auto [first, last] = bands[size_t(band)];
    const int rows = grid.rowCount();

    double y = margins.top();
    for (; row < rows; ++row) {
        double x = margins.left();
        for (int column = first; column < last; ++column) {
            const toolkit::CellRef cell{row, column};
            const QRectF rect(x, y, grid.columnWidth(column) * scale, rowHeight);
            const toolkit::EffectiveStyle style = grid.effectiveStyle(cell);
            surface.fillRect(rect, style.back);
            const QString text = grid.text(cell);
            if (!text.isEmpty()) {
                surface.drawTextIn(text, font, style.fore, rect);
            }
            x += rect.width();
        }
        y += rowHeight;
        // Tested after drawing, so even a very low page takes one row and printing moves on. The
        // last row skips this and goes on to the band change below.
        if (row + 1 < rows && y + rowHeight > margins.bottom()) {
            ++row;
            return true;
        }
    }
    row = 0;
    if (band + 1 < int(bands.size())) {
        ++band;
        return true;
    }
    band = 0;
    return false;
}

} // namespace tables
