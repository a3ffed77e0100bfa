// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's text conversions: the text form of numbers and number reading in the forms the
// row storage wants (UTF-8, a line of cells at once), through Culture's fast paths and Culture
// for everything else, so that what they produce is always what Culture would; and the few UTF-8
// helpers the compact row storage needs. Pure functions, tested against Culture.

#include "toolkit/Culture.h"
#include "toolkit/grid/ByteScan.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace toolkit::gridtext {

// Culture::current().format(value), faster for integers below 1E+15 and for decimals of at most
// 15 significant digits between 0,0001 and 1E+15.
QString numberText(double value);
// The same text appended as UTF-8, or written into buffer (its length returned).
void appendNumberUtf8(double value, QByteArray &out);
int numberUtf8(double value, char (&buffer)[64]);
// The same without the culture: 0 for a value only the culture writes. The fast paths use
// nothing shared, so that several threads may run them; `separator` is the culture's.
inline int plainNumberUtf8(double value, char16_t separator, char (&buffer)[64])
{
    return Culture::writePlain(value, separator, buffer);
}

// Culture::current().parse(text), faster for [-]digits[<decimal separator>digits].
std::optional<double> readNumber(QStringView text);
std::optional<double> readNumberUtf8(QByteArrayView text);
// The same without the culture: nullopt for a text of another shape.
inline std::optional<double> readPlainNumberUtf8(QByteArrayView text, char16_t separator)
{
    return Culture::readPlain(text, separator);
}

// The text of UTF-8 bytes, invalid sequences as U+FFFD. Unlike QString::fromUtf8 it keeps a
// U+FEFF at the start: in a cell that is a character like any other, not a byte-order mark.
inline QString decodeUtf8(QByteArrayView utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (utf8.startsWith("\xEF\xBB\xBF")) {
        text.prepend(QChar(0xFEFF));
    }
    return text;
}

// Whether a text may be one the culture reads as a number, from its characters alone: a number
// is made of blanks, signs, digits, the decimal and group separators and an exponent's E, or
// it is the culture's infinity or not-a-number symbol. False means surely not (a word or a date
// of a table, which would otherwise go to the culture only to be refused); true means the
// culture must say. Made on the caller's thread from Culture::current(); using it needs nothing
// shared, so several threads may.
class NumberShape
{
public:
    NumberShape();
    bool mayBeNumber(QByteArrayView utf8) const;

private:
    bool allowed(char32_t c) const;

    std::array<bool, 128> m_ascii{};
    std::vector<char32_t> m_others; // sorted
};

// One pass over a narrow line (each cell's bytes followed by a tab) for the numbers of the cells
// from `left` to `right`, written right to left: the cell of `column` at [right - column]. out
// gets what readPlainNumberUtf8 reads, 0 where it reads nothing and for a cell at or past
// `cells` (no value); forCulture gets whether a text it could not read is one
// shape.mayBeNumber leaves to the culture. Needs nothing shared: several threads may run it.
void readPlainNumbersUtf8(QByteArrayView line, int cells, int left, int right, char16_t separator,
                          const NumberShape &shape, double *out, char *forCulture);

// Appends text as UTF-8 with every tab and line break (CR, LF or CR LF) written as one blank.
void appendFlattenedUtf8(QStringView text, QByteArray &out);

// True when the text holds a tab, a carriage return or a line feed.
bool hasTabOrLineBreak(QStringView text);
bool hasTabOrLineBreak(QByteArrayView text);

} // namespace toolkit::gridtext
