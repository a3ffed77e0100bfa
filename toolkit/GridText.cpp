#include "toolkit/GridText.h"

#include "toolkit/Culture.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace toolkit::gridtext {

namespace {

// Writes the fast-path form of value with '.' as the decimal point into buffer; returns its
// length, or 0 when Culture has to write it (exponent form, more than 15 significant digits,
// infinities and not-a-number).
int fastNumber(double value, char (&buffer)[48])
{
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value == 0) { // negative zero too
        buffer[0] = '0';
        return 1;
    }
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const auto result
            = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return int(result.ptr - buffer);
    }
    // The shortest text that reads back as value; with at most 15 significant digits it is also
    // the value rounded to 15 digits, which is what the general format writes.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return 0;
    }
    const int length = int(result.ptr - buffer);
    int digits = 0;
    int integerDigits = 0;
    int leadingZeros = 0;
    bool seenPoint = false;
    bool significant = false;
    for (int i = 0; i < length; ++i) {
        const char c = buffer[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!significant && c == '0') {
                if (seenPoint) {
                    ++leadingZeros;
                }
                continue;
            }
            significant = true;
            ++digits;
            if (!seenPoint) {
                ++integerDigits;
            }
        }
    }
    // Below 0,0001 the general format switches to the exponent form (1E-05).
    if (digits > 15 || integerDigits > 15 || (integerDigits == 0 && leadingZeros >= 4)) {
        return 0;
    }
    return length;
}

QChar decimalSeparator()
{
    return Culture::current().decimalSeparator();
}

// [-]digits[<separator>digits], rewritten with '.' for from_chars; false when not of that shape.
bool fastShape(const auto *text, qsizetype size, char16_t separator, char (&buffer)[64],
               int &length)
{
    if (size == 0 || size >= qsizetype(sizeof buffer)) {
        return false;
    }
    qsizetype i = 0;
    length = 0;
    if (text[0] == '-') {
        buffer[length++] = '-';
        ++i;
    }
    bool digitsBefore = false;
    bool digitsAfter = false;
    bool point = false;
    for (; i < size; ++i) {
        const char16_t c = char16_t(text[i]);
        if (c >= '0' && c <= '9') {
            buffer[length++] = char(c);
            (point ? digitsAfter : digitsBefore) = true;
        } else if (c == separator && !point) {
            buffer[length++] = '.';
            point = true;
        } else {
            return false;
        }
    }
    return digitsBefore && (!point || digitsAfter);
}

std::optional<double> fromBuffer(const char (&buffer)[64], int length)
{
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + length, value);
    if (result.ec != std::errc() || result.ptr != buffer + length) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QString numberText(double value)
{
    char buffer[48];
    const int length = fastNumber(value, buffer);
    if (length == 0) {
        return Culture::current().format(value);
    }
    QString text = QString::fromLatin1(buffer, length);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        text[point] = decimalSeparator();
    }
    return text;
}

void appendNumberUtf8(double value, QByteArray &out)
{
    char buffer[48];
    const int length = fastNumber(value, buffer);
    if (length == 0) {
        out.append(Culture::current().format(value).toUtf8());
        return;
    }
    const char *point = static_cast<const char *>(std::memchr(buffer, '.', length));
    if (!point) {
        out.append(buffer, length);
        return;
    }
    out.append(buffer, point - buffer);
    out.append(QString(decimalSeparator()).toUtf8());
    out.append(point + 1, length - (point + 1 - buffer));
}

std::optional<double> readNumber(QStringView text)
{
    char buffer[64];
    int length = 0;
    if (fastShape(text.utf16(), text.size(), decimalSeparator().unicode(), buffer, length)) {
        if (auto value = fromBuffer(buffer, length)) {
            return value;
        }
    }
    return Culture::current().parse(text);
}

std::optional<double> readNumberUtf8(QByteArrayView text)
{
    char buffer[64];
    int length = 0;
    const QChar separator = decimalSeparator();
    // Only an ASCII separator can stand in the byte shape.
    if (separator.unicode() < 0x80
        && fastShape(reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                     separator.unicode(), buffer, length)) {
        if (auto value = fromBuffer(buffer, length)) {
            return value;
        }
    }
    return Culture::current().parse(QString::fromUtf8(text));
}

void appendFlattenedUtf8(QStringView text, QByteArray &out)
{
    if (!hasTabOrLineBreak(text)) {
        out.append(text.toUtf8());
        return;
    }
    QString flat;
    flat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // CR LF is one line break: its LF writes the blank
        }
        flat.append(c == u'\t' || c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
    out.append(flat.toUtf8());
}

namespace {

// Whether the bytes from p on are valid UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool validUtf8(const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (!(word & 0x8080808080808080)) {
                p += 8;
                continue;
            }
        }
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        if (c - 0xC2 < 0x1E) { // two bytes: most non-Latin letters
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) {
                return false;
            }
            p += 2;
            continue;
        }
        int length = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high) {
            return false;
        }
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

} // namespace

LineScan scanLine(QByteArrayView line, bool checkUtf8)
{
    // Eight bytes at a time: a byte equal to b is a zero byte of word ^ (ones * b).
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highs = 0x8080808080808080;
    constexpr quint64 lows = 0x7F7F7F7F7F7F7F7F;
    const auto zeroBytes = [](quint64 x) {
        return ~(((x & lows) + lows) | x | lows);
    };
    LineScan scan;
    const auto *begin = reinterpret_cast<const unsigned char *>(line.data());
    const auto *end = begin + line.size();
    const auto *p = begin;
    quint64 breaks = 0;
    quint64 nonAscii = 0;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        // At most one bit a byte (its top bit): summed by one multiplication.
        scan.tabs += qsizetype(((zeroBytes(word ^ (ones * '\t')) >> 7) * ones) >> 56);
        breaks |= zeroBytes(word ^ (ones * '\n')) | zeroBytes(word ^ (ones * '\r'));
        nonAscii |= word & highs;
    }
    for (; p < end; ++p) {
        scan.tabs += *p == '\t';
        breaks |= *p == '\n' || *p == '\r';
        nonAscii |= *p & 0x80;
    }
    scan.storable = !breaks && (!nonAscii || !checkUtf8 || validUtf8(begin, end));
    return scan;
}

bool hasTabOrLineBreak(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            return true;
        }
    }
    return false;
}

bool hasTabOrLineBreak(QByteArrayView text)
{
    const char *data = text.data();
    const size_t size = size_t(text.size());
    return std::memchr(data, '\t', size) || std::memchr(data, '\n', size)
        || std::memchr(data, '\r', size);
}

} // namespace toolkit::gridtext
