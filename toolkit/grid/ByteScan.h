// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Every byte-level fast path over the rows' UTF-8 and the table files: finding tabs, locating a
// cell, scanning a line, reading a short number, searching for a term; and the one over a text
// about to be stored, whether a row's line can hold it. Each stands beside its plain twin (the
// same name ending in Plain), the obvious loop that says what the fast one does and gives exactly
// the same answer; tests/grid/ScanTest.cpp holds each to its twin (lineCanHold's test is in
// RowStoreTest.cpp). A build with ZOREMKA_SIMD off runs the twins in place of the fast paths and
// uses no SSE or AVX at all. Pure functions, needing QtCore only (the table-file fuzz target
// builds this alone); nothing shared, so any thread may run them.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <bit>
#include <cstring>

#ifndef ZOREMKA_SIMD
#error "ZOREMKA_SIMD is set by the build: 1 for the fast paths, 0 for their plain twins"
#endif

namespace toolkit::gridtext {

// The bytes of a word that are zero, as their top bit (0x80), the others 0: the word-at-a-time
// test behind the tab searches (a byte equal to b is a zero byte of word ^ (ones * b)).
inline quint64 zeroBytes(quint64 word)
{
    constexpr quint64 lows = 0x7F7F7F7F7F7F7F7F;
    return ~(((word & lows) + lows) | word | lows);
}

// The tabs of the eight bytes from p on, each as the top bit of its byte (little endian: the
// first byte lowest).
inline quint64 tabBytes(const char *p)
{
    constexpr quint64 ones = 0x0101010101010101;
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    return zeroBytes(word ^ (ones * '\t'));
}

constexpr bool wordScans = ZOREMKA_SIMD && std::endian::native == std::endian::little;

// The first tab in [from, end), end when there is none.
inline const char *nextTabPlain(const char *from, const char *end)
{
    while (from < end && *from != '\t') {
        ++from;
    }
    return from;
}

// The same eight bytes at a time, which beats a call of memchr for the few bytes of a cell
// (inline: it runs once per cell passed).
inline const char *nextTab(const char *from, const char *end)
{
    if constexpr (wordScans) {
        for (; end - from >= 8; from += 8) {
            if (const quint64 tabs = tabBytes(from)) {
                return from + std::countr_zero(tabs) / 8;
            }
        }
    }
    return nextTabPlain(from, end);
}

// Calls found(tab) for each tab in [from, end), in order, while it returns true.
template<typename Found>
void eachTabPlain(const char *from, const char *end, Found &&found)
{
    for (; from < end; ++from) {
        if (*from == '\t' && !found(from)) {
            return;
        }
    }
}

// The same eight bytes at a time, each word's tabs found at once: a search from each cell's
// start would guess wrong at the end of nearly every short cell.
template<typename Found>
void eachTab(const char *from, const char *end, Found &&found)
{
    if constexpr (wordScans) {
        for (; end - from >= 8; from += 8) {
            for (quint64 tabs = tabBytes(from); tabs; tabs &= tabs - 1) {
                if (!found(from + std::countr_zero(tabs) / 8)) {
                    return;
                }
            }
        }
    }
    eachTabPlain(from, end, found);
}

// The set bits of a 16-bit mask (std::popcount is a library call on the baseline processor).
inline int popcount16(unsigned bits)
{
    bits = bits - ((bits >> 1) & 0x5555);
    bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
    bits = (bits + (bits >> 4)) & 0x0F0F;
    return int((bits + (bits >> 8)) & 0x1F);
}

// One pass over a stored line: its tabs, and whether its bytes can be kept as they are (valid
// UTF-8, unless the caller checked that already, without a carriage return or a line feed).
struct LineScan
{
    qsizetype tabs = 0;
    bool storable = true;
};
LineScan scanLinePlain(QByteArrayView line, bool checkUtf8 = true);
// The same eight bytes at a time.
LineScan scanLine(QByteArrayView line, bool checkUtf8 = true);

// One line of a table file, from its first byte up to the first CR or LF (or the end): where it
// ends, its tabs, and whether it is surely valid UTF-8 because it holds only one- and two-byte
// characters (Latin, Greek, Cyrillic); false: not known, to be checked by the one who stores it.
struct FileLine
{
    const char *end;
    qsizetype tabs;
    bool twoByteText;
};
FileLine scanFileLinePlain(const char *from, const char *end);
// The same sixteen bytes at a time.
FileLine scanFileLine(const char *from, const char *end);

// The cell `column` of a line of cells each ended by a tab, [start, end) with its tab at end,
// for a column the line holds; a column past the last tab gives the bytes after it.
struct CellBytes
{
    const char *start;
    const char *end;
};
CellBytes cellAtPlain(const char *line, const char *end, int column);
// The same sixteen bytes at a time: passing the cells before it costs a few instructions a
// block, not a branch a cell.
CellBytes cellAt(const char *line, const char *end, int column);
// The same in a line of exactly `cells` cells, each ended by its tab (as every stored row is),
// looked for from both ends at once: it costs the bytes of the cells on one side of it, so a
// huge cell elsewhere in the line is not passed, nor the cell's own bytes when the cells on
// either side of it are short. A line without its last tab would give a wrong cell.
CellBytes cellAtPlain(const char *line, const char *end, int column, int cells);
CellBytes cellAt(const char *line, const char *end, int column, int cells);

// [-]digits[<separator>digits] of at most eight bytes after the sign, read from `size` bytes
// at `digits` (after the sign), as Culture::readPlain reads them: true and the value, or false
// for a text of another shape. `separator` is ASCII, neither a digit nor a sign.
bool readShortNumberPlain(const char *digits, int size, bool negative, char separator,
                          double &value);
// The same without a branch on the digits: the bytes are sorted and the digits joined eight at
// a time. It reads eight bytes at `digits`, whatever `size` is.
bool readShortNumber(const char *digits, int size, bool negative, char separator, double &value);

// A search for one byte string in many short ones, prepared once. Two of the term's bytes sift
// sixteen places at a time (thirty-two with AVX2) before the whole term is compared: a
// byte-at-a-time search barely skips in Cyrillic UTF-8, where every other byte is one of two
// lead bytes. Given how often each byte occurs in the text searched, it sifts by the term's two
// rarest bytes.
using ByteCounts = std::array<quint32, 256>;
class ByteSearch
{
public:
    explicit ByteSearch(QByteArrayView term, const ByteCounts *counts = nullptr);
    // Where the term starts in bytes, -1 when it is not there; 0 for the empty term.
    qsizetype indexIn(QByteArrayView bytes) const;
    // The same, trying each place in turn.
    qsizetype indexInPlain(QByteArrayView bytes) const;

private:
    QByteArray m_term;
    // The sifting bytes' places in the term.
    qsizetype m_first = 0;
    qsizetype m_last = 0;
};

// Whether a narrow row's line can hold the text as its UTF-8: no tab or line break (they end
// cells and lines) and valid UTF-16 (a lone surrogate has no UTF-8). The plain twin says it;
// the other looks at 32 characters at a time and asks the twin only about a text in which it
// saw such a character or any surrogate, so that a cell of a hundred million characters is
// not decoded one character at a time.
bool lineCanHoldPlain(QStringView text);
bool lineCanHold(QStringView text);

} // namespace toolkit::gridtext
