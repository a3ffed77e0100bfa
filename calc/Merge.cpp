// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "calc/Merge.h"

#include "toolkit/Dialogs.h"
#include "toolkit/grid/Grid.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace calc {

namespace {

const QChar joinedRight = u'R';
const QChar joinedBelow = u'B';

// Writes the empty text into the cells, one batch per column: cell by cell, every write would
// measure its row again. The row for new entries holds no values, so there is nothing to empty
// there (and writing the empty text would make it an ordinary row).
void emptyCells(toolkit::Grid &grid, const std::vector<toolkit::CellRef> &cells)
{
    std::map<int, std::vector<int>> rowsByColumn;
    for (const toolkit::CellRef &cell : cells) {
        if (!grid.isNewRow(cell.row)) {
            rowsByColumn[cell.column].push_back(cell.row);
        }
    }
    for (auto &[column, rows] : rowsByColumn) {
        std::sort(rows.begin(), rows.end());
        const std::vector<toolkit::CellValue> empty(rows.size(), QString());
        grid.setColumnValues(column, rows, empty);
    }
}

} // namespace

void mergeCells(toolkit::Grid &grid, toolkit::CellRef cell, bool joinRight, bool joinBelow)
{
    QString mark = grid.tag(cell);
    // Only whether a letter occurs counts, so a letter already there is not added again: a
    // block merged many times keeps a two-letter mark.
    if (joinRight && !mark.contains(joinedRight)) {
        mark += joinedRight;
    }
    if (joinBelow && !mark.contains(joinedBelow)) {
        mark += joinedBelow;
    }
    grid.setTag(cell, mark);
}

void mergeSelectedCells(toolkit::Grid &grid)
{
    const std::vector<toolkit::CellRef> cells = grid.selectedCells();
    if (cells.empty()) {
        return;
    }

    QStringList texts;
    texts.reserve(qsizetype(cells.size()));
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        texts << grid.text(*it);
    }
    const QString gathered = texts.join(u' ');
    emptyCells(grid, cells);

    // A cell is joined to the right when any selected cell lies in a column further right, and
    // below when any lies in a row further down: the same as comparing every pair, in one pass.
    int lastColumn = cells.front().column;
    int lastRow = cells.front().row;
    for (const toolkit::CellRef &cell : cells) {
        lastColumn = std::max(lastColumn, cell.column);
        lastRow = std::max(lastRow, cell.row);
    }
    for (const toolkit::CellRef &cell : cells) {
        const bool right = cell.column < lastColumn;
        const bool below = cell.row < lastRow;
        if (right || below) {
            mergeCells(grid, cell, right, below);
        }
    }

    // A text gathered into the row for new entries makes it an ordinary row; nothing gathered
    // leaves it as it is.
    if (!grid.isNewRow(cells.back().row) || !gathered.isEmpty()) {
        grid.setValue(cells.back(), gathered);
    }
}

void paintMergedBorders(const toolkit::Grid &grid, toolkit::CellPaintingArgs &args)
{
    if (args.row < 0 || args.column < 0) {
        return;
    }
    const QString mark = grid.tag({args.row, args.column});
    if (mark.isEmpty()) {
        return;
    }
    args.right
        = mark.contains(joinedRight) ? toolkit::BorderStyle::None : toolkit::BorderStyle::Single;
    args.bottom
        = mark.contains(joinedBelow) ? toolkit::BorderStyle::None : toolkit::BorderStyle::Single;
}

void deleteCurrentColumn(toolkit::Grid &grid, toolkit::Dialogs &dialogs)
{
    if (grid.columnCount() == 0) {
        dialogs.message(u"В таблице нет столбцов!"_s);
        return;
    }
    const std::optional<toolkit::CellRef> current = grid.currentCell();
    if (!current) {
        dialogs.message(u"Выберите столбцы для удаления"_s);
        return;
    }
    try {
        grid.removeColumn(current->column);
    } catch (const toolkit::GridError &) {
        dialogs.message(u"Не могу удалить столбец с индексом "_s
                        + QString::number(current->column));
    }
}

} // namespace calc
