#include "tables/TableFile.h"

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

// The file's text as UTF-8: a byte-order mark decides the encoding, UTF-8 is the default. Invalid
// UTF-8 stays as it is: tabs and line ends are single bytes that never occur inside a valid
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
    } else {
        utf8 = bytes;
    }
    return utf8;
}

// Counts the tabs from p up to the first CR or LF and returns where that is (or end). One pass
// over every byte, sixteen at a time where the processor allows.
const char *scanLine(const char *p, const char *const end, qsizetype &tabs)
{
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned breaks = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        const unsigned tabMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, tab)));
        if (breaks) {
            const int at = std::countr_zero(breaks);
            tabs += std::popcount(tabMask & ((1u << at) - 1));
            return p + at;
        }
        tabs += std::popcount(tabMask);
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n') {
            return p;
        }
        tabs += *p == '\t';
    }
    return end;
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
    const char *data = table.utf8.constData();
    const qsizetype size = table.utf8.size();

    qsizetype line = 0;
    for (qsizetype pos = 0; pos < size;) {
        qsizetype tabs = 0;
        const qsizetype end = scanLine(data + pos, data + size, tabs) - data;
        ++line;
        const qsizetype length = end - pos;
        if (tabs + 1 >= minimumPieces) {
            // The tab that ends a line terminates its last cell; it does not open another.
            const bool terminated = data[end - 1] == '\t';
            const qsizetype cells = terminated ? tabs : tabs + 1;
            if (cells > maximumColumns) {
                table = {};
                table.status = DecodedTable::Status::TooManyColumns;
                table.line = line;
                return table;
            }
            if (qsizetype(table.rows.size()) == maximumRows) {
                table = {};
                table.status = DecodedTable::Status::TooManyRows;
                return table;
            }
            table.rows.push_back({pos, terminated ? length - 1 : length, int(cells)});
        }
        pos = (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n') ? end + 2 : end + 1;
    }

    // A last line of tabs only is the row for new entries the writer put there.
    if (!table.rows.empty()) {
        const RowSpan &last = table.rows.back();
        if (last.length == last.cells - 1) {
            table.rows.pop_back();
        }
    }
    for (const RowSpan &row : table.rows) {
        table.columns = std::max(table.columns, row.cells);
    }
    return table;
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
