// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/TextMetrics.h"

#include "toolkit/grid/GridText.h"

#include <QVarLengthArray>

#include <algorithm>

namespace toolkit::textmetrics {

namespace {

// The fewest pixels a character advances: what shownLimit() counts with.
constexpr int minimumAdvance = 2;

// Characters between which word wrapping never breaks: letters, digits and the punctuation that
// sticks to them. Blanks are the only break opportunities in a text made of these.
bool holdsTogether(char16_t c)
{
    // The advance tables end at U+04FF, so refusing everything from 0x500 on lets the caller index
    // the table with each character accepted here.
    if (c >= 0x500) {
        return false;
    }
    const QChar ch(c);
    return ch.isLetterOrNumber() || c == u'.' || c == u',' || c == u':' || c == u';' || c == u'%'
        || c == u'"' || c == u'\'';
}

} // namespace

// Estimates on the high side, since a limit that is too small would cut visible text. A rectangle
// 100 pixels wide gives 100 / 2 + 2 = 52 characters a line; wrapped, 40 pixels high with lines of
// 16, it gives 52 * (2 + 2) = 208. Negative sizes count as 0, so the result is at least 2.
qsizetype shownLimit(const EffectiveStyle &style, const QRect &text, int viewportHeight,
                     int lineHeight)
{
    const qsizetype perLine = std::max(text.width(), 0) / minimumAdvance + 2;
    if (!style.wrap) {
        return perLine;
    }
    const int height = std::min(std::max(text.height(), 0), std::max(viewportHeight, 0));
    return perLine * (height / std::max(lineHeight, 1) + 2);
}

qsizetype shownStart(const EffectiveStyle &style, qsizetype size, qsizetype limit)
{
    if (style.wrap || size <= limit) {
        return 0;
    }
    // With 100 characters and a limit of 40, right alignment starts at 60, centring at 30 and left
    // alignment at 0.
    if (style.alignment & Qt::AlignRight) {
        return size - limit;
    }
    return style.alignment & Qt::AlignHCenter ? (size - limit) / 2 : 0;
}

QString shownPart(const QString &text, const EffectiveStyle &style, qsizetype limit)
{
    if (text.size() <= limit) {
        return text;
    }
    qsizetype start = shownStart(style, text.size(), limit);
    // The cut may fall inside a surrogate pair. The orphaned half is dropped at either end, so the
    // part can be up to two units shorter than the limit.
    if (start > 0 && text[start].isLowSurrogate()) {
        ++start;
    }
    qsizetype size = std::min(limit, text.size() - start);
    if (size > 0 && text[start + size - 1].isHighSurrogate()) {
        --size;
    }
    return text.mid(start, size);
}

// Splits the text into word advances, then fills lines twice, once with a cautious and once with a
// generous measure. A count is given only when both agree; 0 sends cellHeight() to the real
// layout.
int wrappedLines(const FontWidths &widths, const QString &text, int available)
{
    const qsizetype size = text.size();
    // Refusing a blank at the end also keeps the look at text[i + 1] below inside the text.
    if (size == 0 || text.front() == u' ' || text.back() == u' ') {
        return 0;
    }
    QVarLengthArray<int, 32> words;
    int word = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            if (text[i + 1] == u' ') {
                return 0;
            }
            words.push_back(word);
            // A hyphen inside a text may be a place to break, so only a leading minus before a
            // digit is accepted.
            word = 0;
        } else if (holdsTogether(c) || (c == u'-' && i == 0 && size > 1 && text[1].isDigit())) {
            word += widths.advance[c];
        } else {
            return 0;
        }
    }
    words.push_back(word);
    const int space = widths.advance[u' '];
    // Greedy filling, as the layout does; `fits` says whether a line of that advance fits. A
    // word wider than the cell is not broken: it stands on a line of its own.
    const auto lines = [&](auto fits) {
        int count = 1;
        int used = words.front();
        for (qsizetype i = 1; i < words.size(); ++i) {
            if (fits(used + space + words[i])) {
                used += space + words[i];
            } else {
                ++count;
                used = words[i];
            }
        }
        return count;
    };
    // With 50 pixels available the limit is 45. Words of 24 and 22 with a blank of 4 sum to 50:
    // two lines here, but 50 * 0.95 - 2 = 45.5 fits on one below, so the answer is 0.
    const int wide = lines([&](int advance) { return advance <= oneLineLimit(available); });
    const int narrow = lines([&](int advance) { return advance * 0.95 - 2 <= available; });
    return wide == narrow ? wide : 0;
}

int utf8Width(const FontWidths &widths, QByteArrayView utf8)
{
    // An empty text sums to 0, which is a valid width; only -1 asks for decoding and measuring.
    const int sum = tableWidth(widths, utf8);
    return sum >= 0 ? sum : widths.metrics.horizontalAdvance(gridtext::decodeUtf8(utf8));
}

FontWidths::FontWidths(const QFont &font)
    : font(font)
    , metrics(font)
{
    // Halves are rounded up, 9 pixels over two bytes giving 5, so byte count times widestPerByte
    // is never less than the sum from the table.
    for (int c = 0; c < int(std::size(advance)); ++c) {
        advance[c] = metrics.horizontalAdvance(QChar(char16_t(c)));
        // A character of two UTF-8 bytes takes at most half its advance per byte.
        widestPerByte = std::max(widestPerByte, c < 0x80 ? advance[c] : (advance[c] + 1) / 2);
    }
    lineHeight = metrics.height();
}

const std::array<int, 17> &FontWidths::wrappedHeights(int flags) const
{
    std::array<int, 17> &heights = wrapped[flags];
    // A new map entry is all zeros, so a zero height for one line means these flags have not been
    // measured yet.
    if (heights[1] == 0) {
        const QString letter(QChar(u'\u0428'));
        // The rectangle has room for one letter only, so each blank-separated letter takes a line
        // of its own and n letters measure n lines.
        const QRect narrow(0, 0, metrics.horizontalAdvance(letter) + 1, 1 << 20);
        QString lines = letter;
        for (size_t n = 1; n < heights.size(); ++n) {
            heights[n] = metrics.boundingRect(narrow, flags, lines).height();
            lines += u' ' + letter;
        }
    }
    return heights;
}

const FontWidths &FontWidthsCache::operator()(const QFont &font) const
{
    // QFont::key() formats numbers: too slow to look up once per cell.
    if (m_last && m_last->font == font) {
        return *m_last;
    }
    // The tables are held by pointer and are not removed while the cache lives, so returned
    // references and m_last stay valid as the map grows.
    auto &entry = m_widths[font.key()];
    if (!entry) {
        entry = std::make_unique<FontWidths>(font);
    }
    m_last = entry.get();
    return *entry;
}

int textWidth(const FontWidths &widths, const QString &text)
{
    int sum = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x500) {
            return widths.metrics.horizontalAdvance(text);
        }
        sum += widths.advance[ch.unicode()];
    }
    return sum;
}

int cellHeight(const EffectiveStyle &style, const FontWidths &widths, int available,
               const QString &text, bool surelyOneLine)
{
    const int oneLine = widths.lineHeight + 2 * paddingY;
    if (!style.wrap || surelyOneLine || fitsOnOneLine(widths, text, available)) {
        return oneLine;
    }
    // Heights are measured for up to 16 lines; more lines, or an unsure count, need the full
    // layout below.
    if (const int lines = wrappedLines(widths, text, available); lines > 0 && lines <= 16) {
        return std::max(oneLine,
                        widths.wrappedHeights(textFlags(style))[size_t(lines)] + 2 * paddingY);
    }
    const QRect bounds = widths.metrics.boundingRect(QRect(0, 0, std::max(available, 1), 1 << 20),
                                                     textFlags(style), text);
    return std::max(oneLine, bounds.height() + 2 * paddingY);
}

} // namespace toolkit::textmetrics
