// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/ByteScan.h"

#include <QtGlobal>

#include <algorithm>

#if ZOREMKA_SIMD && defined(__SSE2__)
#include <emmintrin.h>
#define ZOREMKA_SSE2 1
#else
#define ZOREMKA_SSE2 0
#endif
#if ZOREMKA_SIMD && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZOREMKA_AVX2 1
#else
#define ZOREMKA_AVX2 0
#endif

namespace toolkit::gridtext {

namespace {

constexpr quint64 ones = 0x0101010101010101;
constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

// ---- Stored lines

LineScan scanLinePlain(QByteArrayView line, bool checkUtf8)
{
    LineScan scan;
    scan.tabs = std::count(line.begin(), line.end(), '\t');
    scan.storable
        = std::none_of(line.begin(), line.end(), isLineBreak) && (!checkUtf8 || line.isValidUtf8());
    return scan;
}

LineScan scanLine(QByteArrayView line, bool checkUtf8)
{
    if constexpr (!wordScans) {
        return scanLinePlain(line, checkUtf8);
    }
    constexpr quint64 highs = 0x8080808080808080;
    LineScan scan;
    const char *p = line.data();
    const char *const end = p + line.size();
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
        breaks |= isLineBreak(*p);
        nonAscii |= quint8(*p) & 0x80;
    }
    // Qt's check is as fast as a check of our own (see the commit that chose it).
    scan.storable = !breaks && (!nonAscii || !checkUtf8 || line.isValidUtf8());
    return scan;
}

// ---- Table-file lines

FileLine scanFileLinePlain(const char *from, const char *end)
{
    FileLine line{from, 0, true};
    bool lead = false; // the byte before began a two-byte character
    for (const char *p = from; p < end && !isLineBreak(*p); ++p) {
        const auto byte = quint8(*p);
        line.tabs += byte == '\t';
        const bool continuation = byte >= 0x80 && byte <= 0xBF;
        if (continuation != lead || byte >= 0xE0 || (byte >= 0xC0 && byte < 0xC2)) {
            line.twoByteText = false;
        }
        lead = byte >= 0xC2 && byte <= 0xDF;
        line.end = p + 1;
    }
    line.twoByteText = line.twoByteText && !lead; // a character cut by the line end
    return line;
}

#if ZOREMKA_SSE2
namespace {

// Sixteen bytes of a line, the first `count` of them its own: their tabs, where a CR or LF
// is, and whether they are surely valid UTF-8 of one- and two-byte characters, given whether
// the byte before them began a two-byte character (`lead`).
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

} // namespace
#endif

FileLine scanFileLine(const char *from, const char *end)
{
#if ZOREMKA_SSE2
    FileLine line{end, 0, true};
    bool lead = false;
    for (const char *p = from; p < end; p += 16) {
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
        line.tabs += popcount16(c.tabs);
        line.twoByteText = line.twoByteText && c.twoByteText;
        if (c.breaks || own != 0xFFFF) {
            line.twoByteText = line.twoByteText && !c.leadAtEnd; // a character cut by the end
            line.end = c.breaks ? p + std::countr_zero(c.breaks) : end;
            return line;
        }
        lead = c.leadAtEnd;
    }
    line.twoByteText = line.twoByteText && !lead;
    return line;
#else
    return scanFileLinePlain(from, end);
#endif
}

// ---- Cells

CellBytes cellAtPlain(const char *line, const char *end, int column)
{
    const char *start = line;
    for (int passed = 0; passed < column && start < end; ++start) {
        passed += *start == '\t';
    }
    return {start, nextTabPlain(start, end)};
}

CellBytes cellAtPlain(const char *line, const char *end, int column, int cells)
{
    // A byte from the front and one from the back in turn, until the tabs on both sides of the
    // cell are found: from the front tabs `column` and column + 1, from the back tabs
    // cells - column + 1 and cells - column.
    const char *start = column == 0 ? line : nullptr;
    const char *stop = nullptr;
    int passed = 0;
    int passedBack = 0;
    for (const char *front = line, *back = end; (!start || !stop) && front < back;) {
        if (*front == '\t') {
            ++passed;
            start = passed == column ? front + 1 : start;
            stop = passed == column + 1 ? front : stop;
        }
        if (++front == back || (start && stop)) {
            break;
        }
        if (*--back == '\t') {
            ++passedBack;
            stop = passedBack == cells - column ? back : stop;
            start = passedBack == cells - column + 1 ? back + 1 : start;
        }
    }
    if (!start || !stop) {
        return cellAtPlain(line, end, column); // a column past the cells
    }
    return {start, stop};
}

namespace {

// The tabs among the sixteen bytes from p on (those before end), one bit each.
unsigned tabsAt(const char *p, const char *end)
{
#if ZOREMKA_SSE2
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
    if constexpr (!ZOREMKA_SIMD) {
        return cellAtPlain(line, end, column);
    }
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
    Q_ASSERT(cells == 0 || (end > line && end[-1] == '\t'));
    if constexpr (!ZOREMKA_SIMD) {
        return cellAtPlain(line, end, column, cells);
    }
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
        return cellAt(line, end, column); // a column past the cells
    }
    return {start, stop};
}

// ---- Short numbers

bool readShortNumberPlain(const char *digits, int size, bool negative, char separator,
                          double &value)
{
    quint64 mantissa = 0;
    int point = -1;
    for (int i = 0; i < size; ++i) {
        if (digits[i] >= '0' && digits[i] <= '9') {
            mantissa = mantissa * 10 + quint64(digits[i] - '0');
        } else if (digits[i] == separator && point < 0) {
            point = i;
        } else {
            return false;
        }
    }
    if (size == 0 || size > 8 || point == 0 || point == size - 1) {
        return false; // nothing, too long, or no digit before or after the separator
    }
    const double magnitude = double(mantissa) / powersOfTen[point < 0 ? 0 : size - point - 1];
    value = negative ? -magnitude : magnitude;
    return true;
}

bool readShortNumber(const char *digits, int size, bool negative, char separator, double &value)
{
    if constexpr (!wordScans) {
        return readShortNumberPlain(digits, size, negative, separator, value);
    }
    quint64 word;
    std::memcpy(&word, digits, sizeof word);
    const quint64 bytes = size >= 8 ? ~quint64(0) : (quint64(1) << (8 * size)) - 1;
    const quint64 inside = bytes & (ones * 0x80);
    // 0x80 in every byte that is a digit (0x30 to 0x39), or the separator.
    const quint64 low = word & (ones * 0x0F);
    const quint64 digitBytes = zeroBytes((word & (ones * 0xF0)) ^ (ones * 0x30))
        & ~(((low + ones * 6) & (ones * 0x10)) << 3);
    const quint64 points = zeroBytes(word ^ (ones * quint8(separator))) & inside;
    if (size == 0 || size > 8 || (inside & ~digitBytes & ~points) != 0
        || (points & (points - 1)) != 0) {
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

// ---- Search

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

qsizetype ByteSearch::indexInPlain(QByteArrayView bytes) const
{
    for (qsizetype at = 0; at + m_term.size() <= bytes.size(); ++at) {
        if (bytes.sliced(at, m_term.size()) == m_term) {
            return at;
        }
    }
    return -1;
}

#if ZOREMKA_AVX2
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
    if constexpr (!ZOREMKA_SIMD) {
        return indexInPlain(bytes);
    }
    const qsizetype length = m_term.size();
    if (length <= 1) {
        return length == 0 ? 0 : bytes.indexOf(m_term[0]);
    }
    const qsizetype starts = bytes.size() - length + 1; // the places the term can start at
    const char *data = bytes.data();
    const char *term = m_term.constData();
    qsizetype at = 0;
#if ZOREMKA_AVX2
    if (hasAvx2 && starts >= 32) {
        return indexInWide(data, starts, term, length, m_first, m_last);
    }
#endif
#if ZOREMKA_SSE2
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
    // Fewer places than a block: each in turn, sifted by the two bytes.
    for (; at < starts; ++at) {
        if (data[at + m_first] == term[m_first] && data[at + m_last] == term[m_last]
            && std::memcmp(data + at, term, size_t(length)) == 0) {
            return at;
        }
    }
    return -1;
}

bool lineCanHoldPlain(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            return false;
        }
    }
    return text.isValidUtf16();
}

bool lineCanHold(QStringView text)
{
    if constexpr (!ZOREMKA_SIMD) {
        return lineCanHoldPlain(text);
    }
    const char16_t *p = text.utf16();
    const qsizetype size = text.size();
    // A character that decides: a tab, a line break or any surrogate (0xD800-0xDFFF).
    // Sixteen bits wide throughout, so that the compiler keeps eight or more to a register.
    const auto deciding = [](char16_t c) {
        return char16_t(char16_t(c == u'\t') | char16_t(c == u'\n') | char16_t(c == u'\r')
                        | char16_t(char16_t(c & 0xF800) == 0xD800));
    };
    constexpr qsizetype block = 32;
    qsizetype i = 0;
    // Without branches inside a block, so that the compiler compares many characters at once.
    for (; i + block <= size; i += block) {
        char16_t seen = 0;
        for (qsizetype j = 0; j < block; ++j) {
            seen |= deciding(p[i + j]);
        }
        if (seen) {
            return lineCanHoldPlain(text);
        }
    }
    for (; i < size; ++i) {
        if (deciding(p[i])) {
            return lineCanHoldPlain(text);
        }
    }
    return true;
}

} // namespace toolkit::gridtext
