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

// What reading a table file found: the reader's verdict and counts (as in DecodedTable), and
// whether the device failed.
struct TableRead
{
    DecodedTable::Status status = DecodedTable::Status::Ok;
    bool readFailed = false;
    qsizetype line = 0;
    qsizetype leftOut = 0;
    qsizetype firstLeftOut = 0;
};
// Reads a table file from the device and appends its rows, the rows decodeTableFile() and
// appendDecoded() give (that is the plain way: the whole file read, decoded, then copied into
// the grid), a piece of `piece` bytes at a time: a UTF-8 text is read straight into the grid's
// line store and its lines become the rows where they lie, and the rows are counted as they
// come, so that a file over the row limit is refused as soon as the limit is passed and the
// peak memory is the file and the rows. A Windows-1251 file (not UTF-8) is decoded into the
// grid's memory once read and cut there the same way; a file with a UTF-16 or UTF-32 mark goes
// the plain way once read, its rows counted on the way. Nothing changes unless the status is Ok
// and the device did not fail.
TableRead readTable(toolkit::Grid &grid, QIODevice &device, qsizetype piece = qsizetype(1) << 20);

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
