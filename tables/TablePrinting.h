// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The page routine of both tables: the cells as coloured rectangles with their texts in Arial
// 10 pt, 24 hundredths of an inch a row, a column's screen width in pixels as its printed width.
// A table a little wider than the margin area (up to maximumShrink times) is printed smaller, all
// of it by one scale, so that its columns fit across the page; a wider one is cut into bands of
// whole columns: all rows of the first band, then all rows of the next, so that no column is lost
// at the paper's edge.

#include <QFont>

#include <utility>
#include <vector>

namespace toolkit {
class Grid;
class PageSurface;
} // namespace toolkit

namespace tables {

inline constexpr int printRowHeight = 24;
inline constexpr double maximumShrink = 1.3;

QFont printFont();

// Ranges [first, last) of whole columns whose widths fit `width`; a column wider than that is a
// band of its own. Always at least one band (an empty one for a table without columns).
std::vector<std::pair<int, int>> columnBands(const toolkit::Grid &grid, double width);

// The scale the table prints at on a margin area `width` wide: below 1 for a table up to
// maximumShrink times wider than that, 1 for any other (one that fits, or one for bands).
double printScale(const toolkit::Grid &grid, double width);

// Prints one page from row `row` of column band `band`; true when more pages follow, with
// `row` and `band` telling where the next page starts. Both are 0 again after the last page.
bool printTablePage(const toolkit::Grid &grid, toolkit::PageSurface &surface, int &row, int &band);

} // namespace tables
