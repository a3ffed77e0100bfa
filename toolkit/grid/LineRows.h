// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's rows as UTF-8 lines, the way the table files read and write them without a QString
// per cell: lines appended in one insertion (copied, or already scanned by the reader, or left
// where the reader read them in the grid's own line store), and a row written back as its line.
// The table files' code is the one user in the program (tables/TableGrid.cpp); the grid itself
// speaks of cells and knows nothing of files.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <span>

namespace toolkit {

class Grid;

namespace linerows {

// Appends one row per line before the row for new entries, in one
// insertion: each line is UTF-8 without its line end and without the tab that ends it, split
// at every tab into pieces, each piece a present text (empty pieces count: k tabs give k + 1
// cells). Columns are appended when a line has more pieces than the grid has columns; cells
// beyond a line's pieces have no value. Invalid UTF-8 is decoded with U+FFFD, unless the
// caller promises Utf8::Valid (it checked the whole text already; a broken promise gives
// U+FFFD when read and the same bytes when written back, never a crash). A line break inside
// a line is kept as text. The bytes are copied; the views need not outlive the call.
// GridError, and nothing changes, when a line would need more than Grid::maxColumns
// columns.
enum class Utf8 { Unchecked, Valid };
void appendUtf8Rows(Grid &grid, std::span<const QByteArrayView> lines,
                    Utf8 bytes = Utf8::Unchecked);
// The same for lines a reader has scanned already, without a line break in them: each comes
// with its count of pieces (its tabs + 1) and whether it is surely valid UTF-8 (if not
// known, the grid checks), so that the grid reads a line only to copy it.
struct ScannedLine
{
    QByteArrayView bytes;
    int pieces = 1;
    bool validUtf8 = false;
};
void appendScannedRows(Grid &grid, std::span<const ScannedLine> lines);
// The table-file reader's way in without a copy: the reader reads the file straight into
// text(), a block of `size` bytes of the grid's own line store, and names each row's line in
// it as it cuts them, in order: `length` bytes from `begin`, cells separated by tabs, then
// one byte more (the tab that ends the line, a line end, or a byte after the text), which
// becomes the line's closing tab at commit(). `rows` is the most rows there may be (room
// that is never filled costs no memory). commit() appends the rows in front of the row for
// new entries in one insertion, as appendScannedRows() would (GridError, and nothing
// changes, past Grid::maxColumns); destroyed without a commit nothing changes and the block is
// given back. Until then the text stays as it was read.
class FileRows
{
public:
    FileRows(Grid &grid, qsizetype size, qsizetype rows);
    ~FileRows();
    FileRows(const FileRows &) = delete;
    FileRows &operator=(const FileRows &) = delete;
    char *text() const;
    void add(qsizetype begin, qint32 length, int pieces, bool validUtf8);
    void commit();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
// Appends the row's file form to out: for every column the
// cell's text form (nothing for a cell without a value, numbers as Culture writes them)
// followed by one tab, a tab or a line break (CR, LF or CR LF) inside a text written as one
// blank. No line end. The row for new entries gives columnCount() tabs.
void appendFileForm(const Grid &grid, int row, QByteArray &out);

} // namespace linerows
} // namespace toolkit
