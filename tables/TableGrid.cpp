// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TableGrid.h"

#include "tables/Windows1251.h"
#include "toolkit/SaveFile.h"
#include "toolkit/grid/Grid.h"
#include "toolkit/grid/LineRows.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace tables {

using toolkit::CellRef;
using toolkit::Grid;
namespace linerows = toolkit::linerows;

bool writeTable(const Grid &grid, QIODevice &device)
{
    constexpr qsizetype chunk = 1 << 20;
    QByteArray bytes;
    bytes.reserve(chunk + (chunk >> 2));
    const auto flush = [&] {
        const bool written = toolkit::writeAll(device, bytes);
        bytes.clear(); // keeps the capacity
        return written;
    };
    const int rows = grid.rowCount();
    for (int row = 0; row < rows; ++row) {
        linerows::appendFileForm(grid, row, bytes);
        // A first cell that begins with U+FEFF would read as a byte-order mark and be dropped:
        // a mark of its own in front keeps it, as every reader takes one mark away.
        if (row == 0 && bytes.startsWith(utf8ByteOrderMark)) {
            bytes.prepend(utf8ByteOrderMark);
        }
        bytes.append(lineEnd);
        if (bytes.size() >= chunk && !flush()) {
            return false;
        }
    }
    return flush();
}

void appendDecoded(Grid &grid, const DecodedTable &table)
{
    std::vector<linerows::ScannedLine> lines;
    lines.reserve(table.rows.size());
    const char *text = table.utf8.constData();
    for (const RowSpan &row : table.rows) {
        lines.push_back({{text + row.begin, row.length}, row.cells, row.validUtf8});
    }
    linerows::appendScannedRows(grid, lines);
}

namespace {

TableRead verdictOf(const DecodedTable &table)
{
    return {table.status, false, table.line, table.leftOut, table.firstLeftOut};
}

} // namespace

TableRead readTable(Grid &grid, QIODevice &device, qsizetype piece)
{
    const auto plain = [&grid](const QByteArray &bytes) {
        const DecodedTable table = decodeTableFile(bytes);
        if (table.ok()) {
            appendDecoded(grid, table);
        }
        return verdictOf(table);
    };
    if (device.isSequential()) {
        return plain(device.readAll());
    }
    const qsizetype size = device.size() - device.pos();
    if (size > maximumFileSize) {
        return {DecodedTable::Status::TooBig};
    }
    // A row is at least six tabs and a line end; one byte more for the closing tab of a last
    // line without a line end.
    const auto fileRows = [&grid](qsizetype bytes) {
        return std::make_unique<linerows::FileRows>(
            grid, bytes + 1, std::min(bytes / minimumPieces + 1, maximumRows));
    };
    std::unique_ptr<linerows::FileRows> rows = fileRows(size);
    char *const text = rows->text();
    enum class Encoding { NotKnown, Utf8, Unmarked, Windows1251, Other };
    Encoding encoding = Encoding::NotKnown;
    RowCutter cutter;
    std::vector<RowSpan> spans; // of one piece: grown step by step it would hold twice that
    spans.reserve(size_t(std::min(piece, size) / minimumPieces + 2));
    qsizetype have = 0;    // bytes read
    qsizetype from = 0;    // where the first line not cut begins
    qsizetype checked = 0; // valid UTF-8 up to here
    qsizetype wanted = 0;  // bytes after `from` before the next try
    // UTF-16 and UTF-32 go the plain way once read; on the way their rows are counted in their
    // UTF-8 form, a piece at a time, keeping only the line not yet whole.
    std::optional<QStringDecoder> wide;
    QByteArray counted;
    for (bool last = false; !last;) {
        const qint64 got = device.read(text + have, std::min(piece, size - have));
        if (got < 0) {
            TableRead failed;
            failed.readFailed = true;
            return failed;
        }
        have += qsizetype(got);
        last = have == size || got == 0;
        if (encoding == Encoding::NotKnown) {
            if (have < 4 && !last) {
                continue;
            }
            const QByteArrayView start(text, have);
            // The marks of UTF-16 and UTF-32; the UTF-32 LE one begins with the UTF-16 LE one.
            if (start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4))) {
                wide.emplace(QStringConverter::Utf32LE);
            } else if (start.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))) {
                wide.emplace(QStringConverter::Utf32BE);
            } else if (start.startsWith("\xFF\xFE")) {
                wide.emplace(QStringConverter::Utf16LE);
            } else if (start.startsWith("\xFE\xFF")) {
                wide.emplace(QStringConverter::Utf16BE);
            }
            if (wide) {
                encoding = Encoding::Other;
                from = 0; // bytes decoded so far
            } else if (start.startsWith(utf8ByteOrderMark)) {
                encoding = Encoding::Utf8;
                from = checked = 3;
            } else {
                encoding = Encoding::Unmarked;
            }
        }
        if (encoding == Encoding::Other) {
            // The verdict at the end is the plain way's; a limit passed before it refuses now
            // (the lines cut are whole, so the plain way would find it too).
            counted += QString(wide->decode(QByteArrayView(text + from, have - from))).toUtf8();
            from = have;
            if (!last && counted.size() >= wanted) {
                const qsizetype next
                    = cutter.cut(counted.constData(), 0, counted.size(), false, spans);
                spans.clear();
                if (cutter.status != DecodedTable::Status::Ok) {
                    return {cutter.status, false, cutter.line};
                }
                wanted = next == 0 ? 2 * counted.size() : 0;
                counted.remove(0, next);
            }
            continue;
        }
        if (!last && have - from < wanted) {
            continue;
        }
        const qsizetype next = cutter.cut(text, from, have, last, spans);
        // Lines end at ASCII bytes, which never occur inside a valid sequence: the text is valid
        // when each piece cut is.
        if (encoding == Encoding::Unmarked
            && !QByteArrayView(text + checked, next - checked).isValidUtf8()) {
            encoding = Encoding::Windows1251;
        }
        checked = next;
        if (encoding != Encoding::Windows1251) {
            for (const RowSpan &span : spans) {
                rows->add(span.begin, span.length, span.cells,
                          span.validUtf8 || encoding == Encoding::Unmarked);
            }
        }
        spans.clear();
        if (cutter.status != DecodedTable::Status::Ok) {
            return {cutter.status, false, cutter.line};
        }
        // A line longer than what is read so far is cut again once twice as much is there, not
        // after every piece.
        wanted = next == from ? 2 * (have - from) : 0;
        from = next;
    }
    if (encoding == Encoding::Other) {
        // The rows cut so far are dropped with `rows`, after the text is decoded and copied.
        return plain(QByteArray::fromRawData(text, have));
    }
    if (encoding == Encoding::Windows1251) {
        // Decoded into a block of the grid's own, cut there as a UTF-8 file is (the same lines:
        // tabs and line ends are the same bytes), and the file's bytes given back before the
        // view learns of the rows.
        const QByteArrayView file(text, have);
        const qsizetype utf8Size = windows1251Utf8Size(file);
        if (utf8Size > maximumFileSize) {
            return {DecodedTable::Status::TooBig};
        }
        std::unique_ptr<linerows::FileRows> decoded = fileRows(utf8Size);
        char *const utf8 = decoded->text();
        windows1251ToUtf8(file, utf8);
        rows.reset();
        RowCutter again;
        for (qsizetype at = 0, length = piece;;) {
            const qsizetype end = std::min(utf8Size, at + length);
            const qsizetype next = again.cut(utf8, at, end, end == utf8Size, spans);
            for (const RowSpan &span : spans) {
                decoded->add(span.begin, span.length, span.cells, true);
            }
            spans.clear();
            if (again.status != DecodedTable::Status::Ok) {
                return {again.status, false, again.line};
            }
            if (end == utf8Size) {
                break;
            }
            length = next == at ? 2 * length : piece; // a line longer than a piece
            at = next;
        }
        rows = std::move(decoded);
    }
    std::vector<RowSpan>().swap(spans); // before the view learns of the rows
    rows->commit();
    return {DecodedTable::Status::Ok, false, 0, cutter.leftOut, cutter.firstLeftOut};
}

QString previewText(const Grid &grid)
{
    QString text;
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            text += grid.text({row, column});
            text += u'\t';
        }
        text += u'\n';
    }
    return text;
}

QString copyRowText(const Grid &grid, int row)
{
    QString text;
    const int columns = grid.columnCount();
    for (int column = 0; column < columns; ++column) {
        const CellRef cell{row, column};
        text += grid.hasValue(cell) ? grid.text(cell) : QStringLiteral(" ");
        text += u'\t';
    }
    text += u'\n';
    return text;
}

void emptyRows(Grid &grid, const std::vector<int> &rows)
{
    // The row for new entries holds nothing to empty, and writing into it would make it a row.
    std::vector<int> ordinary;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(ordinary),
                 [&](int row) { return !grid.isNewRow(row); });
    const std::vector<toolkit::CellValue> empty(ordinary.size(), QString());
    for (int column = 0; column < grid.columnCount(); ++column) {
        grid.setColumnValues(column, ordinary, empty);
    }
}

void setFirstRowText(Grid &grid, int column, const QString &text)
{
    if (column < 0 || column >= grid.columnCount() || (grid.isNewRow(0) && text.isEmpty())) {
        return;
    }
    grid.setValue({0, column}, text);
}

} // namespace tables
