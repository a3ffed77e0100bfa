// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridText.h"

#include "toolkit/Culture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// The same for [-]digits[<separator>digits] of at most eight bytes after the sign, `word` holding
// those bytes (and whatever follows them), without a guess that depends on the digits: the bytes
// are sorted and the digits joined eight at a time. `separator` is neither a digit nor a sign.
bool shortFastValue(quint64 word, int size, bool negative, char separator, double &value)
{
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 lows = 0x7F7F7F7F7F7F7F7F;
    const auto zeroBytes = [](quint64 x) {
        return ~(((x & lows) + lows) | x | lows);
    };
    const quint64 bytes = size == 8 ? ~quint64(0) : (quint64(1) << (8 * size)) - 1;
    const quint64 inside = bytes & (ones * 0x80);
    // 0x80 in every byte that is a digit (0x30 to 0x39), or the separator.
    const quint64 low = word & (ones * 0x0F);
    const quint64 digits = zeroBytes((word & (ones * 0xF0)) ^ (ones * 0x30))
        & ~(((low + ones * 6) & (ones * 0x10)) << 3);
    const quint64 points = zeroBytes(word ^ (ones * quint8(separator))) & inside;
    if (size == 0 || (inside & ~digits & ~points) != 0 || (points & (points - 1)) != 0) {
        return false;
    }
    quint64 values = low & bytes;
    int count = size;
    int decimals = 0;
    if (points != 0) {
        const int point = std::countr_zero(points) / 8;
        if (point == 0 || point == size - 1) {
            return false; // no digit before it or after it
        }
        decimals = size - point - 1;
        values = (values & ((quint64(1) << (8 * point)) - 1))
            | ((values >> (8 * (point + 1))) << (8 * point));
        --count;
    }
    // The first digit in the lowest byte; leading zeros make eight of them.
    values <<= 8 * (8 - count);
    values = ((values * (10 * 0x100 + 1)) >> 8) & 0x00FF00FF00FF00FF;
    values = ((values * (100 * 0x10000 + 1)) >> 16) & 0x0000FFFF0000FFFF;
    values = (values * (10000 * 0x100000000 + 1)) >> 32;
    const double magnitude = double(values) / powersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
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
            quint64 word;
            std::memcpy(&word, start + negative, sizeof word);
            read = shortFastValue(word, int(size - negative), negative, char(separator), value);
        } else if (plain && (negative || unsigned(*start - '0') <= 9)) { // else surely none
            const std::optional<double> number
                = fastValue(reinterpret_cast<const unsigned char *>(start), size, separator);
            read = number.has_value();
            value = number.value_or(0.0);
        }
        out[right - column] = value;
        forCulture[right - column] = !read && shape.mayBeNumber(QByteArrayView(start, size));
    };
    // The tabs eight bytes at a time, each word's found at once: a search from each cell's start
    // would guess wrong at the end of nearly every cell.
    const char *p = line.data();
    const char *start = p;
    int column = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 ones = 0x0101010101010101;
        constexpr quint64 lows = 0x7F7F7F7F7F7F7F7F;
        for (; column < last && end - p >= 8; p += 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            const quint64 x = word ^ (ones * '\t');
            quint64 tabs = ~(((x & lows) + lows) | x | lows);
            while (tabs && column < last) {
                const char *const tab = p + std::countr_zero(tabs) / 8;
                read(start, tab, column++);
                start = tab + 1;
                tabs &= tabs - 1;
            }
        }
    }
    for (; column < last && p < end; ++p) {
        if (*p == '\t') {
            read(start, p, column++);
            start = p + 1;
        }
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

ByteSearch::ByteSearch(QByteArrayView term, const ByteCounts *counts)
    : m_term(term.toByteArray())
    , m_last(std::max<qsizetype>(term.size() - 1, 0))
{
    if (term.size() < 2) {
        return;
    }
    if (!counts) {
        // Without counts: the first byte that does not start a UTF-8 sequence, and the last.
        for (qsizetype i = 0; i < m_last; ++i) {
            if ((uchar(term[i]) & 0xC0) != 0xC0) {
                m_first = i;
                break;
            }
        }
        return;
    }
    // The two rarest bytes of the term in the text, at two places.
    const auto rarer = [&](qsizetype a, qsizetype b) {
        return (*counts)[uchar(term[a])] < (*counts)[uchar(term[b])];
    };
    m_first = 0;
    for (qsizetype i = 1; i < term.size(); ++i) {
        if (rarer(i, m_first)) {
            m_first = i;
        }
    }
    m_last = m_first == 0 ? 1 : 0;
    for (qsizetype i = 0; i < term.size(); ++i) {
        if (i != m_first && rarer(i, m_last)) {
            m_last = i;
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

// Thirty-two places at a time where the processor has AVX2 (most made since 2013); the last
// block overlaps places already ruled out. No lambda: it would not inherit the target.
__attribute__((target("avx2"))) qsizetype indexInWide(const char *data, qsizetype starts,
                                                      const char *term, qsizetype length,
                                                      qsizetype firstAt, qsizetype lastAt)
{
    const __m256i first = _mm256_set1_epi8(term[firstAt]);
    const __m256i last = _mm256_set1_epi8(term[lastAt]);
    for (qsizetype at = 0;; at += 32) {
        const bool final = at + 32 >= starts;
        if (final) {
            at = starts - 32;
        }
        const __m256i a
            = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at + firstAt));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at + lastAt));
        auto candidates = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        for (; candidates; candidates &= candidates - 1) {
            const qsizetype start = at + std::countr_zero(candidates);
            if (std::memcmp(data + start, term, size_t(length)) == 0) {
                return start;
            }
        }
        if (final) {
            return -1;
        }
    }
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");

} // namespace
#endif

qsizetype ByteSearch::indexIn(QByteArrayView bytes) const
{
    const qsizetype length = m_term.size();
    if (length <= 1) {
        return length == 0 ? 0 : bytes.indexOf(m_term[0]);
    }
    const qsizetype starts = bytes.size() - length + 1; // the places the term can start at
    const char *data = bytes.data();
    const char *term = m_term.constData();
    qsizetype at = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasAvx2 && starts >= 32) {
        return indexInWide(data, starts, term, length, m_first, m_last);
    }
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(term[m_first]);
    const __m128i last = _mm_set1_epi8(term[m_last]);
    // Sixteen places from `from` on: the first where the term starts, or -1.
    const auto block = [&](qsizetype from) -> qsizetype {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from + m_first));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from + m_last));
        auto candidates = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        for (; candidates; candidates &= candidates - 1) {
            const qsizetype start = from + std::countr_zero(candidates);
            if (std::memcmp(data + start, term, size_t(length)) == 0) {
                return start;
            }
        }
        return -1;
    };
    if (starts >= 16) {
        for (; at + 16 <= starts; at += 16) {
            if (const qsizetype found = block(at); found >= 0) {
                return found;
            }
        }
        // The last places as one more block, overlapping places already ruled out.
        return at < starts ? block(starts - 16) : -1;
    }
#endif
    for (; at < starts; ++at) {
        if (data[at + m_first] == term[m_first] && data[at + m_last] == term[m_last]
            && std::memcmp(data + at, term, size_t(length)) == 0) {
            return at;
        }
    }
    return -1;
}

namespace {

// The tabs among the sixteen bytes from p on (those before end), one bit each.
unsigned tabsAt(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i tabs = _mm_set1_epi8('\t');
    if (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, tabs)));
    }
    alignas(16) char last[16] = {};
    std::memcpy(last, p, size_t(end - p));
    const __m128i chunk = _mm_load_si128(reinterpret_cast<const __m128i *>(last));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, tabs)));
#else
    unsigned bits = 0;
    for (int i = 0; i < 16 && p + i < end; ++i) {
        bits |= unsigned(p[i] == '\t') << i;
    }
    return bits;
#endif
}

} // namespace

CellBytes cellAt(const char *line, const char *end, int column)
{
    const char *p = line;
    for (int passed = 0; passed < column && p < end; p += 16) {
        unsigned tabs = tabsAt(p, end); // bytes past end are zeros, never tabs
        const int count = popcount16(tabs);
        if (passed + count < column) {
            passed += count;
            continue;
        }
        for (; passed + 1 < column; ++passed) {
            tabs &= tabs - 1;
        }
        p += std::countr_zero(tabs) + 1; // past the tab that ends the cell before
        break;
    }
    const char *start = std::min(p, end);
    for (const char *q = start; q < end; q += 16) {
        if (const unsigned tabs = tabsAt(q, end)) {
            return {start, q + std::countr_zero(tabs)};
        }
    }
    return {start, end};
}

CellBytes cellAt(const char *line, const char *end, int column, int cells)
{
    // From the front, the cell starts after tab `column` and ends at tab column + 1; from the
    // back those are tabs cells - column + 1 and cells - column. Sixteen bytes a side in turn.
    const char *start = column == 0 ? line : nullptr;
    const char *stop = nullptr;
    const char *front = line;
    const char *back = end;
    int passed = 0;     // tabs from the front
    int passedBack = 0; // tabs from the back
    while ((!start || !stop) && front < back) {
        const char *const frontEnd = std::min(front + 16, back);
        for (unsigned tabs = tabsAt(front, frontEnd); tabs != 0; tabs &= tabs - 1) {
            const char *const tab = front + std::countr_zero(tabs);
            ++passed;
            if (passed == column) {
                start = tab + 1;
            } else if (passed == column + 1) {
                stop = tab;
            }
        }
        front = frontEnd;
        if ((start && stop) || front >= back) {
            break;
        }
        const char *const backStart = std::max(back - 16, front);
        for (unsigned tabs = tabsAt(backStart, back); tabs != 0;
             tabs &= ~(1u << (std::bit_width(tabs) - 1))) {
            const char *const tab = backStart + std::bit_width(tabs) - 1;
            ++passedBack;
            if (passedBack == cells - column) {
                stop = tab;
            } else if (passedBack == cells - column + 1) {
                start = tab + 1;
            }
        }
        back = backStart;
    }
    if (!start || !stop) {
        return cellAt(line, end, column); // a line short of its tabs
    }
    return {start, stop};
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
