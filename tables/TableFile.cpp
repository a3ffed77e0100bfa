// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TableFile.h"

#include "tables/Windows1251.h"
#include "toolkit/grid/ByteScan.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace tables {

namespace {

bool startsWith(const QByteArray &bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && std::memcmp(bytes.constData(), mark, size_t(length)) == 0;
}

QByteArray decodedToUtf8(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding); // skips the initial byte-order mark
    const QString text = decoder.decode(bytes);
    return text.toUtf8();
}

// The file's text as UTF-8: a byte-order mark decides the encoding; without one it is UTF-8 when
// it is valid UTF-8 and Windows-1251 (the older Russian files) when not. Invalid UTF-8 after a
// UTF-8 mark stays as it is: tabs and line ends are single bytes that never occur inside a valid
// sequence, so cutting first and decoding each cell with U+FFFD gives what decoding the whole
// text first would, and the grid decodes what it stores.
QByteArray toUtf8(const QByteArray &bytes)
{
    QByteArray utf8;
    // The UTF-32 LE mark begins with the UTF-16 LE one, so it is looked for first.
    if (startsWith(bytes, "\xFF\xFE\x00\x00", 4)) {
        utf8 = decodedToUtf8(bytes, QStringConverter::Utf32LE);
    } else if (startsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
        utf8 = decodedToUtf8(bytes, QStringConverter::Utf32BE);
    } else if (startsWith(bytes, "\xFF\xFE", 2)) {
        utf8 = decodedToUtf8(bytes, QStringConverter::Utf16LE);
    } else if (startsWith(bytes, "\xFE\xFF", 2)) {
        utf8 = decodedToUtf8(bytes, QStringConverter::Utf16BE);
    } else if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        utf8 = bytes.sliced(3);
    } else if (QByteArrayView(bytes).isValidUtf8()) {
        utf8 = bytes;
    } else {
        utf8 = windows1251ToUtf8(bytes);
    }
    return utf8;
}

} // namespace

DecodedTable decodeTableFile(const QByteArray &bytes)
{
    DecodedTable table;
    if (bytes.size() > maximumFileSize) {
        table.status = DecodedTable::Status::TooBig;
        return table;
    }
    table.utf8 = toUtf8(bytes);
    const qsizetype size = table.utf8.size();
    // Decoded from Windows-1251 or UTF-16 the text may be larger than the file.
    if (size > maximumFileSize) {
        table = {};
        table.status = DecodedTable::Status::TooBig;
        return table;
    }
    // Room for the rows of lines of 16 bytes and more: a reservation that is never touched
    // costs no memory, and growing the vector step by step cost a fifth of the read.
    table.rows.reserve(size_t(std::min(size / 16, maximumRows) + 1));
    RowCutter cutter;
    cutter.cut(table.utf8.constData(), 0, size, true, table.rows);
    if (cutter.status != DecodedTable::Status::Ok) {
        table = {};
        table.status = cutter.status;
        table.line = cutter.line;
        return table;
    }
    table.columns = cutter.columns;
    table.leftOut = cutter.leftOut;
    table.firstLeftOut = cutter.firstLeftOut;
    return table;
}

void RowCutter::hand(std::vector<RowSpan> &rows)
{
    if (m_handed == maximumRows) {
        status = DecodedTable::Status::TooManyRows;
        return;
    }
    rows.push_back(m_held);
    ++m_handed;
    columns = std::max(columns, int(m_held.cells));
    m_holding = false;
}

qsizetype RowCutter::cut(const char *data, qsizetype pos, qsizetype size, bool last,
                         std::vector<RowSpan> &rows)
{
    while (status == DecodedTable::Status::Ok && pos < size) {
        // Where the line ends, its tabs, and whether it is surely valid UTF-8 (false: not known,
        // to be checked by the one who stores it).
        const toolkit::gridtext::FileLine scanned
            = toolkit::gridtext::scanFileLine(data + pos, data + size);
        const qsizetype end = scanned.end - data;
        const qsizetype tabs = scanned.tabs;
        const bool validUtf8 = scanned.twoByteText;
        if (!last && end >= size - 1) {
            break; // the line, or its line end, may go on in what is still to come
        }
        ++line;
        const qsizetype length = end - pos;
        if (tabs + 1 < minimumPieces) {
            // A line of tabs only, or none at all, loses nothing.
            if (length > tabs) {
                firstLeftOut = leftOut == 0 ? line : firstLeftOut;
                ++leftOut;
            }
        } else {
            // The tab that ends a line terminates its last cell; it does not open another.
            const bool terminated = data[end - 1] == '\t';
            const qsizetype cells = terminated ? tabs : tabs + 1;
            if (cells > maximumColumns) {
                status = DecodedTable::Status::TooManyColumns;
                return pos;
            }
            if (m_holding) {
                hand(rows);
                if (status != DecodedTable::Status::Ok) {
                    return pos;
                }
            }
            m_held = {pos, qint32(terminated ? length - 1 : length), qint16(cells), validUtf8};
            m_holding = true;
            // Only a line of tabs only may be the row for new entries: any other is a row now.
            if (m_held.length != m_held.cells - 1) {
                hand(rows);
                if (status != DecodedTable::Status::Ok) {
                    return pos;
                }
            }
        }
        pos = (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ? end + 2 : end + 1;
    }
    if (last && m_holding && status == DecodedTable::Status::Ok) {
        // A last line of tabs only is the row for new entries the writer put there.
        if (m_held.length == m_held.cells - 1) {
            m_holding = false;
        } else {
            hand(rows);
        }
    }
    return last ? size : pos;
}

std::vector<QString> DecodedTable::cellTexts(qsizetype row) const
{
    const RowSpan &span = rows.at(size_t(row));
    std::vector<QString> cells;
    cells.reserve(size_t(span.cells));
    // A U+FEFF at the start of a cell is text like any other, not a byte-order mark to drop.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom
                               | QStringConverter::Flag::Stateless);
    const char *begin = utf8.constData() + span.begin;
    const char *const end = begin + span.length;
    for (;;) {
        const char *tab = std::find(begin, end, '\t');
        cells.push_back(decoder.decode(QByteArrayView(begin, tab - begin)));
        if (tab == end) {
            break;
        }
        begin = tab + 1;
    }
    return cells;
}

} // namespace tables
