// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TableFile.h"

#include "tables/Windows1251.h"
#include "toolkit/grid/GridText.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Sixteen bytes of a line, the first `count` of them its own: their tabs, where a CR or LF
// is, and whether they are surely valid UTF-8 of one- and two-byte characters (Latin, Greek,
// Cyrillic), given whether the byte before them began a two-byte character (`lead`).
struct Chunk
{
    unsigned breaks;
    unsigned tabs;
    bool twoByteText;
    bool leadAtEnd;
};

Chunk scanChunk(__m128i chunk, unsigned own, bool lead)
{
    Chunk c;
    c.breaks = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')),
                                                       _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')))))
        & own;
    if (c.breaks) {
        own = (1u << std::countr_zero(c.breaks)) - 1;
    }
    c.tabs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')))) & own;
    // As signed bytes: ASCII is 0 to 127, continuation bytes -128 to -65, two-byte leads (C2 to
    // DF) -62 to -33.
    const unsigned ascii = ~unsigned(_mm_movemask_epi8(chunk)) & 0xFFFF;
    const unsigned continuation
        = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(-64), chunk)));
    const unsigned leads = unsigned(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpgt_epi8(chunk, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), chunk))));
    // Each lead is followed by one continuation byte, and each continuation byte follows a lead.
    c.twoByteText = ((ascii | continuation | leads) & own) == own
        && (continuation & own) == (((leads << 1) | unsigned(lead)) & own);
    // A line end right at the start leaves the lead before it as the last byte.
    c.leadAtEnd = own != 0 ? (leads & (own + 1) >> 1) != 0 : lead;
    return c;
}
#endif

// Counts the tabs from p up to the first CR or LF and returns where that is (or end). One pass
// over every byte, sixteen at a time where the processor allows; on the way it tells whether
// the line is surely valid UTF-8 (false: not known, to be checked by the one who stores it).
const char *scanLine(const char *p, const char *const end, qsizetype &tabs, bool &validUtf8)
{
#ifdef __SSE2__
    bool lead = false;
    validUtf8 = true;
    while (p < end) {
        __m128i chunk;
        unsigned own = 0xFFFF;
        if (end - p >= 16) {
            chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        } else {
            // The last bytes, padded with zeros: ASCII, neither tab nor line end.
            alignas(16) char last[16] = {};
            std::memcpy(last, p, size_t(end - p));
            chunk = _mm_load_si128(reinterpret_cast<const __m128i *>(last));
            own = (1u << (end - p)) - 1;
        }
        const Chunk c = scanChunk(chunk, own, lead);
        tabs += toolkit::gridtext::popcount16(c.tabs);
        validUtf8 = validUtf8 && c.twoByteText;
        if (c.breaks || own != 0xFFFF) {
            validUtf8 = validUtf8 && !c.leadAtEnd; // a character cut by the line end
            return c.breaks ? p + std::countr_zero(c.breaks) : end;
        }
        lead = c.leadAtEnd;
        p += 16;
    }
    validUtf8 = validUtf8 && !lead;
    return end;
#else
    validUtf8 = false;
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') {
            return p;
        }
        tabs += *p == '\t';
    }
    return end;
#endif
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
        qsizetype tabs = 0;
        bool validUtf8 = false;
        const qsizetype end = scanLine(data + pos, data + size, tabs, validUtf8) - data;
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
