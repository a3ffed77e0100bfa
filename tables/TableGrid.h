// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The table commands' work on the grid, as plain functions: the table file's bytes of a whole
// grid and the appending of a decoded file, the text preview and the row text of
// the copy buffer. TableCommands calls them; tests and the benchmark call them directly.

#include "tables/TableFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

namespace toolkit {
class Grid;
}

namespace tables {

// Writes every row, the row for new entries included (tabs only), in the table file format, a
// megabyte at a time. False when the device took less than it was given (a full disk).
bool writeTable(const toolkit::Grid &grid, QIODevice &device);
// Appends the decoded rows in front of the row for new entries, in one insertion, adding columns
// when a row has more cells than the table has columns.
void appendDecoded(toolkit::Grid &grid, const DecodedTable &table);

// The preview: every cell's text form and a tab, a line feed after each row.
QString previewText(const toolkit::Grid &grid);

// The copy buffer's form of one row: each cell's text form, a blank for a cell without a value,
// each followed by a tab, then a line feed.
QString copyRowText(const toolkit::Grid &grid, int row);
// Leaves every cell of the rows holding the empty text (a cut), the row for new entries aside.
void emptyRows(toolkit::Grid &grid, const std::vector<int> &rows);

// Sets the first row's cell to a text. An empty text is not written into the row for new
// entries (a table without rows): there is nothing to keep, and it would make that row a row.
void setFirstRowText(toolkit::Grid &grid, int column, const QString &text);

} // namespace tables
