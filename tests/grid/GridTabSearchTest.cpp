// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The word-at-a-time tab search of the row storage against a plain loop over the bytes: a tab
// in every lane of a word, bytes that look like a tab but for their high bit, a tab last in a
// block, no tab at all, from every offset 0 to 63.

#include "toolkit/grid/GridText.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace toolkit;

namespace {

// The first tab in [from, end), end when there is none.
const char *plainNextTab(const char *from, const char *end)
{
    while (from < end && *from != '\t') {
        ++from;
    }
    return from;
}

std::string hex(const char *from, const char *end)
{
    return QByteArray(from, end - from).toHex(' ').toStdString();
}

// Every start of the buffer from 0 to 63 and every end after it: the search returns what the
// loop returns, and never looks past the end it was given.
void expectSameAsAPlainLoop(const QByteArray &bytes, const char *what)
{
    const char *const begin = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype offset = 0; offset < std::min<qsizetype>(size, 64); ++offset) {
        for (qsizetype stop = offset; stop <= size; ++stop) {
            const char *from = begin + offset;
            const char *end = begin + stop;
            ASSERT_EQ(gridtext::nextTab(from, end) - begin, plainNextTab(from, end) - begin)
                << what << " from " << offset << " to " << stop << ": " << hex(from, end);
        }
    }
}

struct TabCase
{
    const char *name;
    QByteArray bytes;
};

// Bytes whose xor with a tab sets the high bit (0x89, 0x80 | anything) or leaves a single low
// bit (0x08, 0x0B, 0x01), the near misses a broken lane mask takes for tabs.
QByteArray nearMisses(int length)
{
    static const char misses[] = {'\x89', '\x08', '\x0B', '\x01', '\x80', '\xC9', '\x88', '\x19'};
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        bytes[i] = misses[i % int(sizeof misses)];
    }
    return bytes;
}

} // namespace

TEST(GridTabSearch, findsTheFirstTabAsAPlainLoopDoes)
{
    std::vector<TabCase> cases = {
        {"no tab at all", QByteArray(130, 'x')},
        {"no tab, Cyrillic", QByteArray("Молоко и хлеб, сметана; творог. ").repeated(4)},
        {"no tab, only near misses", nearMisses(128)},
        {"only tabs", QByteArray(80, '\t')},
        {"empty", QByteArray()},
    };
    // A lone tab at each position, among plain letters and among the near misses.
    for (int at = 0; at < 72; ++at) {
        QByteArray plain(72, 'a');
        plain[at] = '\t';
        cases.push_back({"a tab among letters", plain});
        QByteArray misses = nearMisses(72);
        misses[at] = '\t';
        cases.push_back({"a tab among near misses", misses});
        // Bytes of 0x80 and above on both sides of the tab.
        QByteArray high(72, '\xD0');
        high[at] = '\t';
        if (at + 1 < 72) {
            high[at + 1] = '\x89';
        }
        cases.push_back({"a tab between high bytes", high});
    }
    // A tab as the last byte of a 16- and of a 32-byte block, nothing before it.
    for (const int block : {8, 16, 32, 64}) {
        QByteArray last(block + 8, '\x89');
        last[block - 1] = '\t';
        cases.push_back({"a tab last in a block", last});
        QByteArray first(block + 8, '\xFF');
        first[block] = '\t';
        cases.push_back({"a tab first after a block", first});
    }
    for (const TabCase &c : cases) {
        expectSameAsAPlainLoop(c.bytes, c.name);
    }
}

TEST(GridTabSearch, agreesWithAPlainLoopOnRandomBytes)
{
    std::mt19937 random(14);
    for (int trial = 0; trial < 400; ++trial) {
        const int length = int(random() % 100);
        // From one tab in two down to one in 256: long runs without a tab too.
        const unsigned oneIn = 2u << (trial % 8);
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &byte : bytes) {
            byte = random() % oneIn == 0 ? '\t' : char(random() % 256);
            if (byte == '\t' && trial % 3 == 0) {
                byte = '\x89'; // some lines hold none at all
            }
        }
        expectSameAsAPlainLoop(bytes, "random");
    }
}
