// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// How much room a cell's text takes, mostly without laying it out: the margins between a cell's
// edge and its text, the advance table of the characters up to U+04FF per font (most cells are
// known to fit on one line from it), the lines of word-wrapped text counted from the advances,
// the height of a cell, and the part of a long text that a cell can show at all. The view paints
// with these rectangles and the sizer measures with them, so what is painted and what is
// measured cannot disagree. Worker threads may use the advance tables (tableWidth and what
// reads only the table) once made; the cache of tables by font, the wrapped heights a table
// fills on first use (so cellHeight), and utf8Width/textWidth (one shared QFontMetrics) are for
// the GUI thread.

#include "toolkit/grid/GridTypes.h"

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace toolkit::textmetrics {

inline constexpr int paddingX = 3; // between a cell's edge and its text, both sides
inline constexpr int paddingY = 2;
inline constexpr int rowHeaderGlyphSpace = 20; // where the current-row mark sits in other grids

inline int textFlags(const EffectiveStyle &style)
{
    return int(style.alignment) | (style.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

// The text's rectangle inside a cell's.
inline QRect textRect(const QRect &cell)
{
    return cell.adjusted(paddingX, paddingY, -paddingX - 1, -paddingY - 1);
}

// A cell shows at most shownLimit() characters: a line across its text rectangle, or with
// wrapping as many lines as fit into it and the viewport (every character at least two pixels).
qsizetype shownLimit(const EffectiveStyle &style, const QRect &text, int viewportHeight,
                     int lineHeight);
// Where a text longer than the limit shows: its start, its end when aligned right on one line,
// its middle when centred on one line.
qsizetype shownStart(const EffectiveStyle &style, qsizetype size, qsizetype limit);
// The part of a text that shows, whole surrogate pairs.
QString shownPart(const QString &text, const EffectiveStyle &style, qsizetype limit);

// The advance of the characters up to U+04FF (Latin, Greek, Cyrillic) in one font, so that most
// cells are known to fit on one line without laying their text out.
struct FontWidths
{
    explicit FontWidths(const QFont &font);
    // The bounding height of wrapped text of n lines (1 to 16) as the layout gives it with these
    // flags, measured once: line positions are fractional and the alignment moves them, so the
    // heights do not grow by a whole number of pixels a line. Not for several threads.
    const std::array<int, 17> &wrappedHeights(int flags) const;
    QFont font;
    QFontMetrics metrics;
    int advance[0x500];
    int widestPerByte = 0; // of the table's characters, per UTF-8 byte
    int lineHeight = 0;
    mutable std::map<int, std::array<int, 17>> wrapped;
};

// The advance tables of the fonts the grid has met, made when first asked for.
class FontWidthsCache
{
public:
    const FontWidths &operator()(const QFont &font) const;

private:
    mutable std::map<QString, std::unique_ptr<FontWidths>> m_widths;
    mutable const FontWidths *m_last = nullptr;
};

// The widest sum of advances that surely fits on one line of `available` pixels: room is left
// for kerning.
inline int oneLineLimit(int available)
{
    return int((available - 2) / 1.05);
}

// The text width that oneLineLimit() accepts for a sum of advances.
inline int oneLineAvailable(int sum)
{
    return int(std::ceil(sum * 1.05)) + 2;
}

// The lines of word-wrapped text, counted from the advances without laying it out: single blanks
// between words, and the count the same whether the words are as wide as their advances allow
// for kerning or as narrow. 0 when the count is not sure.
int wrappedLines(const FontWidths &widths, const QString &text, int available);

// The sum of the advances of a UTF-8 text from the table alone; -1 when a character is outside
// it. Inline: the sizer's walks over every cell of a long table call it once a cell.
inline int tableWidth(const FontWidths &widths, QByteArrayView utf8)
{
    int sum = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        unsigned ch = *p;
        if (ch < 0x80) {
            ++p;
        } else if ((ch & 0xE0) == 0xC0 && end - p >= 2 && (p[1] & 0xC0) == 0x80
                   && (ch = ((ch & 0x1F) << 6) | (p[1] & 0x3F)) < 0x500) {
            p += 2;
        } else {
            return -1;
        }
        sum += widths.advance[ch];
    }
    return sum;
}

// The sum of the advances of a UTF-8 text, laid out only when a character is outside the table.
int utf8Width(const FontWidths &widths, QByteArrayView utf8);
// The same for a text.
int textWidth(const FontWidths &widths, const QString &text);

inline bool fitsOnOneLine(const FontWidths &widths, const QString &text, int available)
{
    int sum = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x500 || ch == u'\n' || ch == u'\r') {
            return false;
        }
        sum += widths.advance[ch.unicode()];
    }
    return sum <= oneLineLimit(available);
}

// The height of a cell of `available` text width that shows `text` in `style` (whose font
// `widths` is): one line's unless the text wraps.
int cellHeight(const EffectiveStyle &style, const FontWidths &widths, int available,
               const QString &text, bool surelyOneLine);

} // namespace toolkit::textmetrics
