#include "tables/TableFile.h"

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

// The file's text as valid UTF-8: a byte-order mark decides the encoding, UTF-8 is the default,
// and whatever does not decode becomes U+FFFD.
QByteArray toValidUtf8(const QByteArray &bytes)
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
    if (!QByteArrayView(utf8).isValidUtf8()) {
        utf8 = QString::fromUtf8(utf8).toUtf8();
    }
    return utf8;
}

// Finds the next `byte` at or after `from`, remembering the answer: lines are cut at CR and at
// LF, and a file that has only one of them must still be scanned once, not once per line.
class NextByte
{
public:
    NextByte(const char *data, qsizetype size, char byte)
        : m_data(data)
        , m_size(size)
        , m_byte(byte)
    { }

    qsizetype at(qsizetype from)
    {
        if (m_found < from) {
            const void *hit = std::memchr(m_data + from, m_byte, size_t(m_size - from));
            m_found = hit ? static_cast<const char *>(hit) - m_data : m_size;
        }
        return m_found;
    }

private:
    const char *m_data;
    qsizetype m_size;
    char m_byte;
    qsizetype m_found = -1;
};

} // namespace

DecodedTable decodeTableFile(const QByteArray &bytes)
{
    DecodedTable table;
    if (bytes.size() > maximumFileSize) {
        table.status = DecodedTable::Status::TooBig;
        return table;
    }
    table.utf8 = toValidUtf8(bytes);
    const char *data = table.utf8.constData();
    const qsizetype size = table.utf8.size();

    NextByte nextLf(data, size, '\n');
    NextByte nextCr(data, size, '\r');
    qsizetype line = 0;
    for (qsizetype pos = 0; pos < size;) {
        const qsizetype lf = nextLf.at(pos);
        const qsizetype cr = nextCr.at(pos);
        const qsizetype end = std::min(lf, cr);
        ++line;
        const qsizetype length = end - pos;
        const qsizetype tabs = std::count(data + pos, data + end, '\t');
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
        pos = (end == cr && cr + 1 == lf) ? lf + 1 : end + 1;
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
    const char *begin = utf8.constData() + span.begin;
    const char *const end = begin + span.length;
    for (;;) {
        const char *tab = std::find(begin, end, '\t');
        cells.push_back(QString::fromUtf8(begin, tab - begin));
        if (tab == end) {
            break;
        }
        begin = tab + 1;
    }
    return cells;
}

} // namespace tables
