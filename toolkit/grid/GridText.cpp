// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridText.h"

#include "toolkit/Culture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace toolkit::gridtext {

namespace {

constexpr double powersOfTen[]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double largePowersOfTen[] = {1e16, 1e17, 1e18};

// The general format of values from 0,0001 up to 1E+15 without a digit conversion of the binary
// value: rounded to 15 significant digits, the value is the integer r nearest to value * 10^k,
// k = 14 - its decimal exponent, divided by 10^k. Both factors are exact doubles and the fused
// multiply-add gives the distance to r almost exactly, so r is surely the rounding unless the
// product lies halfway between two integers; those few are left to the exact conversion.
// Returns the length, 0 when the value is not written here.
int shortDecimal(double value, char (&buffer)[48])
{
    const double magnitude = std::fabs(value);
    // 1e-4 to 1e-1 are not exact, but each is above its decimal, so the comparisons hold.
    constexpr double tenths[] = {1e-4, 1e-3, 1e-2, 1e-1};
    if (!(magnitude >= tenths[0] && magnitude < powersOfTen[15])) {
        return 0;
    }
    int exponent = 0; // 10^exponent <= magnitude < 10^(exponent + 1)
    if (magnitude >= 1) {
        while (magnitude >= powersOfTen[exponent + 1]) {
            ++exponent;
        }
    } else {
        exponent = -4;
        while (exponent < -1 && magnitude >= tenths[exponent + 5]) {
            ++exponent;
        }
    }
    const int decimals = 14 - exponent; // 0 to 18
    const double scale = decimals <= 15 ? powersOfTen[decimals] : largePowersOfTen[decimals - 16];
    const double integer = std::nearbyint(magnitude * scale);
    if (std::fabs(std::fma(magnitude, scale, -integer)) > 0.499
        || (exponent == 14 && integer >= powersOfTen[15])) {
        return 0; // near a tie, or rounded up to 1E+15
    }
    // Trailing zeros go before the digits are written: most values have a few decimals only.
    auto digitsOf = static_cast<unsigned long long>(integer);
    int kept = decimals; // decimals left once trailing zeros go
    while (kept >= 4 && digitsOf % 10000 == 0) {
        digitsOf /= 10000;
        kept -= 4;
    }
    while (kept > 0 && digitsOf % 10 == 0) {
        digitsOf /= 10;
        --kept;
    }
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, digitsOf).ptr - digits);
    int length = 0;
    if (value < 0) {
        buffer[length++] = '-';
    }
    const int whole = count - kept; // digits before the point; below 1 they are missing
    if (whole <= 0) {
        buffer[length++] = '0';
    } else {
        std::memcpy(buffer + length, digits, size_t(whole));
        length += whole;
    }
    if (kept > 0) {
        buffer[length++] = '.';
        for (int zero = whole; zero < 0; ++zero) {
            buffer[length++] = '0';
        }
        const int from = std::max(whole, 0);
        std::memcpy(buffer + length, digits + from, size_t(count - from));
        length += count - from;
    }
    return length;
}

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
    if (const int length = shortDecimal(value, buffer)) {
        return length;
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

// [-]digits[<separator>digits] read without the culture; nullopt when the text is not of that
// shape. Up to 15 digits the value is the integer of its digits divided by a power of ten, both
// exact doubles, so the one division rounds correctly; longer ones go through from_chars.
std::optional<double> fastValue(const auto *text, qsizetype size, char16_t separator)
{
    constexpr qsizetype longest = 63;
    if (size == 0 || size > longest) {
        return std::nullopt;
    }
    const bool negative = text[0] == '-';
    qsizetype point = -1;
    quint64 mantissa = 0; // exact while the digits are at most 15
    for (qsizetype i = negative; i < size; ++i) {
        const unsigned digit = unsigned(text[i]) - '0';
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
        } else if (char16_t(text[i]) == separator && point < 0) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    const qsizetype before = (point < 0 ? size : point) - qsizetype(negative);
    const qsizetype decimals = point < 0 ? 0 : size - point - 1;
    if (before == 0 || point == size - 1) {
        return std::nullopt;
    }
    if (before + decimals <= 15) {
        const double magnitude = double(mantissa) / powersOfTen[decimals];
        return negative ? -magnitude : magnitude;
    }
    char buffer[longest];
    for (qsizetype i = 0; i < size; ++i) {
        buffer[i] = i == point ? '.' : char(text[i]);
    }
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + size, value);
    if (result.ec != std::errc() || result.ptr != buffer + size) {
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

int numberUtf8(double value, char (&buffer)[64])
{
    if (const int length = plainNumberUtf8(value, decimalSeparator().unicode(), buffer)) {
        return length;
    }
    const QByteArray text = Culture::current().format(value).toUtf8();
    const int size = int(std::min(text.size(), qsizetype(sizeof buffer)));
    std::memcpy(buffer, text.constData(), size_t(size));
    return size;
}

int plainNumberUtf8(double value, char16_t separator, char (&buffer)[64])
{
    char fast[48];
    const int length = fastNumber(value, fast);
    if (length == 0) {
        return 0;
    }
    const char *point = static_cast<const char *>(std::memchr(fast, '.', size_t(length)));
    if (!point) {
        std::memcpy(buffer, fast, size_t(length));
        return length;
    }
    // The separator in UTF-8: one to three bytes.
    char encoded[3];
    int encodedLength = 0;
    if (separator < 0x80) {
        encoded[encodedLength++] = char(separator);
    } else if (separator < 0x800) {
        encoded[encodedLength++] = char(0xC0 | (separator >> 6));
        encoded[encodedLength++] = char(0x80 | (separator & 0x3F));
    } else {
        encoded[encodedLength++] = char(0xE0 | (separator >> 12));
        encoded[encodedLength++] = char(0x80 | ((separator >> 6) & 0x3F));
        encoded[encodedLength++] = char(0x80 | (separator & 0x3F));
    }
    const int before = int(point - fast);
    const int after = length - before - 1;
    std::memcpy(buffer, fast, size_t(before));
    std::memcpy(buffer + before, encoded, size_t(encodedLength));
    std::memcpy(buffer + before + encodedLength, point + 1, size_t(after));
    return before + encodedLength + after;
}

void appendNumberUtf8(double value, QByteArray &out)
{
    char buffer[64];
    out.append(buffer, numberUtf8(value, buffer));
}

std::optional<double> readNumber(QStringView text)
{
    if (const auto value = fastValue(text.utf16(), text.size(), decimalSeparator().unicode())) {
        return value;
    }
    return Culture::current().parse(text);
}

NumberShape::NumberShape()
{
    const Culture &culture = Culture::current();
    std::vector<char32_t> characters{u'+',
                                     u'-',
                                     0x2212,
                                     u'e',
                                     u'E',
                                     u' ',
                                     0x00A0,
                                     0x202F,
                                     culture.decimalSeparator().unicode(),
                                     culture.groupSeparator().unicode()};
    for (char32_t digit = u'0'; digit <= u'9'; ++digit) {
        characters.push_back(digit);
    }
    for (const QString &symbol : {culture.infinitySymbol(), culture.nanSymbol()}) {
        for (const char32_t c : symbol.toUcs4()) {
            characters.push_back(c);
        }
    }
    for (const char32_t c : characters) {
        if (c < 128) {
            m_ascii[c] = true;
        } else {
            m_others.push_back(c);
        }
    }
    std::sort(m_others.begin(), m_others.end());
}

bool NumberShape::allowed(char32_t c) const
{
    if (c < 128) {
        return m_ascii[c] || QChar::isSpace(c);
    }
    return std::binary_search(m_others.begin(), m_others.end(), c) || QChar::isSpace(c);
}

bool NumberShape::mayBeNumber(QByteArrayView utf8) const
{
    if (utf8.isEmpty()) {
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = p + utf8.size();
    while (p < end) {
        char32_t c = *p;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            return true; // not valid UTF-8: the culture says
        }
        if (end - p <= more) {
            return true;
        }
        for (int i = 1; i <= more; ++i) {
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!allowed(c)) {
            return false;
        }
        p += 1 + more;
    }
    return true;
}

std::optional<double> readNumberUtf8(QByteArrayView text)
{
    if (const auto value = readPlainNumberUtf8(text, decimalSeparator().unicode())) {
        return value;
    }
    return Culture::current().parse(decodeUtf8(text));
}

std::optional<double> readPlainNumberUtf8(QByteArrayView text, char16_t separator)
{
    // Only an ASCII separator can stand in the byte shape.
    if (separator >= 0x80) {
        return std::nullopt;
    }
    return fastValue(reinterpret_cast<const unsigned char *>(text.data()), text.size(), separator);
}

void readPlainNumbersUtf8(QByteArrayView line, int cells, int left, int right, char16_t separator,
                          const NumberShape &shape, double *out, char *forCulture)
{
    // Only an ASCII separator can stand in the byte shape.
    const bool plain = separator < 0x80;
    const int last = std::min(cells, right + 1); // the cells with a value read here, + 1
    for (int column = std::max(left, last); column <= right; ++column) {
        out[right - column] = 0.0;
    }
    const bool eightAtATime = plain && std::endian::native == std::endian::little
        && (separator < u'0' || separator > u'9') && separator != u'-';
    const char *const end = line.data() + line.size();
    const auto read = [&](const char *start, const char *tab, int column) {
        if (column < left) {
            return;
        }
        const qsizetype size = tab - start;
        const bool negative = size > 0 && *start == '-';
        double value = 0;
        bool read = false;
        if (eightAtATime && size - negative <= 8 && end - (start + negative) >= 8) {
            read = readShortNumber(start + negative, int(size - negative), negative,
                                   char(separator), value);
        } else if (plain && (negative || unsigned(*start - '0') <= 9)) { // else surely none
            const std::optional<double> number
                = fastValue(reinterpret_cast<const unsigned char *>(start), size, separator);
            read = number.has_value();
            value = number.value_or(0.0);
        }
        out[right - column] = value;
        forCulture[right - column] = !read && shape.mayBeNumber(QByteArrayView(start, size));
    };
    const char *start = line.data();
    int column = 0;
    if (column < last) {
        eachTab(start, end, [&](const char *tab) {
            read(start, tab, column++);
            start = tab + 1;
            return column < last;
        });
    }
    for (; column < last; ++column) { // a line short of its tabs: the rest is its last cell
        read(start, end, column);
        start = end;
    }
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
