// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Cell merging of the calculation table is a way of drawing only: every cell stays a cell of its
// own, and a merge mark in its tag ("R": joined with a cell further right, "B": joined with a
// cell further down) tells the cell painting which borders to leave out. Marks are only ever
// added; they go with their cell when its row or column is removed. Column deletion lives here
// too, since only this table has it.

#include <QString>

namespace toolkit {
class Dialogs;
class Grid;
struct CellPaintingArgs;
struct CellRef;
} // namespace toolkit

namespace calc {

// Adds the flags to one cell's mark.
void mergeCells(toolkit::Grid &grid, toolkit::CellRef cell, bool joinRight, bool joinBelow);

// "Объединение ячеек": gathers the selected cells' texts, in reverse order of the grid's
// selection and separated by single spaces, into the last selected cell, empties the others,
// and marks every cell that has another selected cell to its right or below it.
void mergeSelectedCells(toolkit::Grid &grid);

// The border rule of a painted cell: a marked data cell loses its right or bottom line.
void paintMergedBorders(const toolkit::Grid &grid, toolkit::CellPaintingArgs &args);

// "Удалить колонку": removes the column of the current cell.
void deleteCurrentColumn(toolkit::Grid &grid, toolkit::Dialogs &dialogs);

} // namespace calc
