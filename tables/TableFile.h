// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The table file both tables save and open: UTF-8 without a byte-order mark (unless the first
// cell begins with U+FEFF, which a mark in front keeps), one line per row, every cell's text
// followed by a tab, CR LF after every line, the last line (tabs only) standing for the row for
// new entries. This header is the codec alone, over bytes and QtCore types, so
// that it can be tested and fuzzed without a window: decodeTableFile() takes any bytes and cuts
// them into the rows a read appends. Writing is the grid's file form of each row (a tab or a line
// break inside a cell written as one blank) followed by lineEnd.
//
// Reading is forgiving: a byte-order mark (UTF-8, UTF-16, UTF-32) decides the encoding, a file
// without one that is not valid UTF-8 is read as Windows-1251, invalid UTF-8 after a UTF-8 mark
// becomes U+FFFD, lines end at CR, LF or both, and lines of fewer than seven pieces are skipped
// (and counted, for the message that says so). The tab that ends a line is its terminator, not
// one more empty cell, and a last line made only of tabs is the row for new entries, not a
// row: so saving what was opened gives the same file. Files too big or too wide for a table are
// refused with a reason.

#include <QByteArray>
#include <QString>

#include <limits>
#include <vector>

namespace tables {

// Lines of fewer pieces (tab-separated parts, counted before the terminator is dropped) are not
// rows.
inline constexpr int minimumPieces = 7;
// Limits that keep a hostile file from exhausting memory; far beyond any table of the program.
inline constexpr int maximumColumns = 1024;
inline constexpr qsizetype maximumRows = 2'000'000;
inline constexpr qsizetype maximumFileSize = qsizetype(1) << 30;

// One row of a decoded file: its cells, separated by tabs, at [begin, begin + length) of
// DecodedTable::utf8 (the terminating tab is not included).
struct RowSpan
{
    qsizetype begin = 0;
    qint32 length = 0; // a file is at most maximumFileSize bytes
    qint16 cells = 0;
    bool validUtf8 = false; // true: surely valid; false: not known
};
static_assert(maximumFileSize <= std::numeric_limits<qint32>::max()
              && maximumColumns <= std::numeric_limits<qint16>::max());

struct DecodedTable
{
    enum class Status { Ok, TooManyColumns, TooManyRows, TooBig };

    Status status = Status::Ok;
    // The file's text in UTF-8 (the file's own bytes unless a byte-order mark named another
    // encoding). It may hold invalid sequences: cells decode them as U+FFFD.
    QByteArray utf8;
    std::vector<RowSpan> rows;
    int columns = 0;    // the most cells in one row
    qsizetype line = 0; // for TooManyColumns: the 1-based line that has too many
    // Lines skipped for having fewer than minimumPieces pieces that held more than tabs, and the
    // 1-based number of the first of them.
    qsizetype leftOut = 0;
    qsizetype firstLeftOut = 0;

    bool ok() const { return status == Status::Ok; }
    // The cells of row i as texts, in column order, invalid UTF-8 decoded as U+FFFD.
    std::vector<QString> cellTexts(qsizetype row) const;
};

// Never fails on content: any bytes give rows (perhaps none), unless a limit is passed.
DecodedTable decodeTableFile(const QByteArray &bytes);

// Cuts a file's UTF-8 text into rows, a piece at a time: decodeTableFile() gives it the whole
// text at once, the file reader each piece as it arrives, so that a file over a limit is refused
// as soon as the limit is passed rather than after it has been read whole. A row of tabs only is
// handed on once the next one shows that it is not the last line (the row for new entries,
// which is never counted against the limit); any other row at once.
class RowCutter
{
public:
    // Cuts the lines of text[from, end) that are surely whole, every one of them when `last`
    // (a CR that is the last byte so far may still be followed by its LF), and appends the rows
    // among them to `rows`. Returns where the first line not cut begins (end when `last`). After
    // a limit is passed it cuts nothing more.
    qsizetype cut(const char *text, qsizetype from, qsizetype end, bool last,
                  std::vector<RowSpan> &rows);

    DecodedTable::Status status = DecodedTable::Status::Ok;
    // As in DecodedTable.
    int columns = 0;
    qsizetype line = 0; // the lines cut so far; for TooManyColumns the line that has too many
    qsizetype leftOut = 0;
    qsizetype firstLeftOut = 0;

private:
    void hand(std::vector<RowSpan> &rows);
    RowSpan m_held; // the row cut last, when m_holding
    bool m_holding = false;
    qsizetype m_handed = 0;
};

// Written only in front of a first cell that begins with U+FEFF (which it keeps).
inline constexpr char utf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Every line of the file ends so, the last one too.
inline constexpr char lineEnd[] = "\r\n";

} // namespace tables
