// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The row storage's byte-level fast paths against plain loops that say what they do: the line
// scan, both cell searches and the one-pass number reader, with each line placed at every
// offset 0 to 63 of its buffer so that each byte falls in every lane of a word or a block, and
// on random lines from a fixed seed.

#include "toolkit/Culture.h"
#include "toolkit/grid/GridText.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace toolkit;

namespace {

std::string hex(QByteArrayView bytes)
{
    return bytes.toByteArray().toHex(' ').toStdString();
}

// A buffer holding `line` from byte `offset` on, with bytes before and after it that would change
// the answer if they were looked at: tabs, line breaks and digits.
struct Placed
{
    Placed(const QByteArray &line, int offset)
        : buffer(QByteArray(offset, '\t') + line + QByteArray("7\t\n\r77777777\t", 13))
        , begin(buffer.constData() + offset)
        , end(begin + line.size())
    { }
    QByteArray buffer;
    const char *begin;
    const char *end;
};

// The cells of a line, each ended by a tab; what follows the last tab, if anything, is one more.
std::vector<QByteArrayView> plainCells(QByteArrayView line)
{
    std::vector<QByteArrayView> cells;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            cells.push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    if (start < line.size()) {
        cells.push_back(line.sliced(start));
    }
    return cells;
}

// Lines of cells in the shapes the searches treat apart: all cells empty, one cell, a tab at
// each place, cells of every length up to 70, Cyrillic, bytes next to a tab's value.
std::vector<QByteArray> cellLines()
{
    std::vector<QByteArray> lines = {"",
                                     "\t",
                                     QByteArray(40, '\t'),
                                     QByteArray(70, 'x') + '\t',
                                     QByteArray("Ж\tё\t\xD0\x89\t\x89\x08\t\x0B\t").repeated(6),
                                     "a\tbb\tccc\t"};
    for (int at = 0; at < 72; ++at) {
        QByteArray two(72, 'a');
        two[at] = '\t';
        two.append('\t');
        lines.push_back(two);
    }
    for (int length = 0; length <= 70; length += 7) {
        QByteArray line;
        for (int cell = 0; cell < 5; ++cell) {
            line += QByteArray(length + cell % 2, char('a' + cell)) + '\t';
        }
        lines.push_back(line);
    }
    std::mt19937 random(63);
    for (int trial = 0; trial < 60; ++trial) {
        QByteArray line;
        const int cells = int(random() % 12) + 1;
        for (int cell = 0; cell < cells; ++cell) {
            const int length = random() % 4 == 0 ? int(random() % 40) : int(random() % 4);
            for (int i = 0; i < length; ++i) {
                const char byte = char(random() % 255 + 1);
                line.append(byte == '\t' ? 'x' : byte); // the tabs are the cells' own
            }
            line.append('\t');
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Tabs counted and the storable verdict as a plain count and Qt's UTF-8 check say, over every
// offset and every length of each sample and of random bytes.
TEST(GridFastPaths, scanLineAgreesWithAPlainScanAtEveryOffset)
{
    std::vector<QByteArray> samples = {
        QByteArray("Молоко\tхлеб\tсметана; творог.\t").repeated(3),
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xED\x9F\xBF",
        "\xF4\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF0\x90\x80\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF5\x80\x80\x80",
        "\xF0\x9F\x98",
        "abc\x80",
        "Жж\xD0",
        "\xEF\xBB\xBF\t",
        QByteArray(70, 'a') + '\r',
        QByteArray(70, 'a') + '\n',
        QByteArray(70, '\t'),
        QByteArray("nul\0\tbyte", 9),
    };
    std::mt19937 random(8);
    for (int trial = 0; trial < 200; ++trial) {
        QByteArray bytes;
        const int length = int(random() % 90);
        for (int i = 0; i < length; ++i) {
            // Mostly text, Cyrillic and tabs, with a stray break or invalid byte now and then.
            static const char *const pieces[] = {"a", "\t", "Ж", "ё", "€", "😀", "7"};
            const unsigned pick = random() % 64;
            if (pick < 7) {
                bytes.append(pieces[pick]);
            } else if (pick == 7) {
                bytes.append(char(random() % 256));
            } else {
                bytes.append(char('a' + pick % 26));
            }
        }
        samples.push_back(bytes);
    }
    for (const QByteArray &sample : samples) {
        for (int offset = 0; offset < 64; ++offset) {
            const Placed placed(sample, offset);
            for (const char *stop = placed.begin; stop <= placed.end; ++stop) {
                const QByteArrayView line(placed.begin, stop);
                const bool noBreak = !line.contains('\n') && !line.contains('\r');
                for (const bool checkUtf8 : {true, false}) {
                    const gridtext::LineScan scan = gridtext::scanLine(line, checkUtf8);
                    ASSERT_EQ(scan.tabs, std::count(line.begin(), line.end(), '\t'))
                        << "at " << offset << ": " << hex(line);
                    ASSERT_EQ(scan.storable, noBreak && (!checkUtf8 || line.isValidUtf8()))
                        << "at " << offset << (checkUtf8 ? " checked" : " unchecked") << ": "
                        << hex(line);
                }
            }
        }
    }
}

// Both cell searches return the cell a plain split at the tabs gives, for every column the
// line holds; the search from the front also the empty cell past the last tab.
TEST(GridFastPaths, cellAtAgreesWithAPlainSplitAtEveryOffset)
{
    for (const QByteArray &text : cellLines()) {
        const std::vector<QByteArrayView> cells = plainCells(text);
        const int count = int(cells.size());
        for (int offset = 0; offset < 64; ++offset) {
            const Placed placed(text, offset);
            const auto startOf = [&](QByteArrayView cell) {
                return cell.data() - text.constData();
            };
            const auto check = [&](gridtext::CellBytes found, qsizetype start, qsizetype size,
                                   int column, const char *form) {
                ASSERT_EQ(found.start - placed.begin, start)
                    << form << " column " << column << " at " << offset << ": " << hex(text);
                ASSERT_EQ(found.end - found.start, size)
                    << form << " column " << column << " at " << offset << ": " << hex(text);
            };
            for (int column = 0; column < count; ++column) {
                const qsizetype start = startOf(cells[column]);
                const qsizetype size = cells[column].size();
                check(gridtext::cellAt(placed.begin, placed.end, column), start, size, column,
                      "from the front");
                check(gridtext::cellAt(placed.begin, placed.end, column, count), start, size,
                      column, "from both ends");
            }
            // Past the last tab: an empty cell at the end of the line.
            if (text.endsWith('\t') || text.isEmpty()) {
                check(gridtext::cellAt(placed.begin, placed.end, count), text.size(), 0, count,
                      "past the last tab");
            }
        }
    }
}

// The one-pass reader gives each cell what the culture's plain reading gives its text, bit for
// bit, and leaves to the culture exactly the texts it could not read that may be numbers.
TEST(GridFastPaths, readPlainNumbersUtf8AgreesWithReadingEachCell)
{
    const Culture &culture = Culture::current();
    const char16_t separator = culture.decimalSeparator().unicode();
    ASSERT_EQ(separator, u','); // the tests run under ru_RU
    const gridtext::NumberShape shape;

    std::vector<QByteArray> texts = {"",
                                     "-",
                                     ",",
                                     "-,",
                                     ",5",
                                     "5,",
                                     "-5,",
                                     "1,2,3",
                                     "--1",
                                     "+1",
                                     "-0",
                                     "0",
                                     "007",
                                     "1e5",
                                     "1E5",
                                     "1 234",
                                     " 12",
                                     "12 ",
                                     "1.5",
                                     "12\xD0",
                                     "\xD0"
                                     "12",
                                     "1\xC2\xA0"
                                     "000",
                                     "12ж",
                                     "ж12",
                                     "\x80"
                                     "9",
                                     "9\x80",
                                     "9\xFF",
                                     "12345678",
                                     "-12345678",
                                     "1234567,8",
                                     "1,2345678",
                                     "0,0000001",
                                     "99999999,9",
                                     "nan",
                                     "inf",
                                     "∞",
                                     "abc"};
    std::mt19937 random(20);
    // Numbers of 0 to 20 digits before and after the comma, with and without a sign.
    for (int digits = 0; digits <= 20; ++digits) {
        for (int decimals : {-1, 0, 1, digits % 7 + 1}) {
            QByteArray number;
            for (int i = 0; i < digits; ++i) {
                number.append(char('0' + random() % 10));
            }
            if (decimals >= 0) {
                number.append(',');
                for (int i = 0; i < decimals; ++i) {
                    number.append(char('0' + random() % 10));
                }
            }
            texts.push_back(number);
            texts.push_back('-' + number);
        }
    }
    const auto expectSame = [&](const QByteArray &line, int offset, int left, int right) {
        const std::vector<QByteArrayView> cells = plainCells(line);
        const int count = std::max(1, int(cells.size()));
        const Placed placed(line, offset);
        const int width = right - left + 1;
        std::vector<double> out(size_t(width), 42.0);
        std::vector<char> forCulture(size_t(width), 2);
        gridtext::readPlainNumbersUtf8(QByteArrayView(placed.begin, placed.end), count, left, right,
                                       separator, shape, out.data(), forCulture.data());
        for (int column = left; column <= right; ++column) {
            const size_t at = size_t(right - column);
            if (column >= count) {
                ASSERT_EQ(std::bit_cast<quint64>(out[at]), std::bit_cast<quint64>(0.0))
                    << "column " << column << " past the cells of " << hex(line);
                continue;
            }
            const QByteArrayView cell = column < int(cells.size()) ? cells[size_t(column)] : "";
            const std::optional<double> plain = culture.parseFast(QString::fromUtf8(cell));
            ASSERT_EQ(std::bit_cast<quint64>(out[at]), std::bit_cast<quint64>(plain.value_or(0.0)))
                << "column " << column << " at " << offset << ": " << hex(cell) << " in "
                << hex(line) << " gave " << out[at];
            ASSERT_EQ(bool(forCulture[at]), !plain && shape.mayBeNumber(cell))
                << "column " << column << " at " << offset << ": " << hex(cell);
        }
    };
    // Each text alone, after cells that put it at every place of a word, at every offset.
    for (const QByteArray &text : texts) {
        for (int before = 0; before < 9; ++before) {
            const QByteArray line = QByteArray(before, 'a') + '\t' + text + '\t';
            for (int offset = 0; offset < 64; ++offset) {
                expectSame(line, offset, 0, 1);
                expectSame(line, offset, 1, 3); // a column past the cells too
            }
            // Without its tab, ending the line (and the buffer's view) right after its bytes.
            expectSame(QByteArray(before, 'a') + '\t' + text, before % 8, 0, 1);
        }
    }
    // Random lines of those texts, read whole and in random ranges of columns.
    for (int trial = 0; trial < 3000; ++trial) {
        QByteArray line;
        const int cells = int(random() % 12) + 1;
        for (int cell = 0; cell < cells; ++cell) {
            line += texts[random() % texts.size()];
            if (cell + 1 < cells || random() % 4 != 0) {
                line += '\t';
            }
        }
        const int offset = int(random() % 64);
        const int left = int(random() % (cells + 1));
        const int right = left + int(random() % 4);
        expectSame(line, offset, 0, cells - 1);
        expectSame(line, offset, left, right);
    }
}

// The byte search finds the first place a plain std::search finds, with the term at every place
// of lines from every offset, terms of one to twenty bytes, and near misses.
TEST(GridFastPaths, byteSearchAgreesWithStdSearchAtEveryOffset)
{
    std::mt19937 random(16);
    gridtext::ByteCounts counts{};
    for (quint32 &count : counts) {
        count = random() % 1000;
    }
    const std::vector<QByteArray> terms
        = {"ж", "молоко", "ab", "abc", "\xD0\xD0", "aaaaaaa", "хлеб и соль", QByteArray(20, 'z')};
    for (const QByteArray &term : terms) {
        const gridtext::ByteSearch plainSearch(term);
        const gridtext::ByteSearch countedSearch(term, &counts);
        for (int length = 0; length <= 70; ++length) {
            // The term at one place (or none), among near misses: the term with a byte changed.
            for (int at = -1; at + term.size() <= length; at += at < 0 ? 1 : 5) {
                QByteArray text;
                while (text.size() < length) {
                    QByteArray miss = term;
                    miss[qsizetype(random() % term.size())] = 'q';
                    text += miss;
                }
                text.truncate(length);
                if (at >= 0) {
                    text.replace(at, term.size(), term);
                }
                for (int offset = 0; offset < 64; offset += 1 + length % 3) {
                    const Placed placed(text, offset);
                    const QByteArrayView bytes(placed.begin, placed.end);
                    const auto found
                        = std::search(bytes.begin(), bytes.end(), term.begin(), term.end());
                    const qsizetype expected = found == bytes.end() ? -1 : found - bytes.begin();
                    ASSERT_EQ(plainSearch.indexIn(bytes), expected)
                        << hex(term) << " in " << hex(bytes) << " at " << offset;
                    ASSERT_EQ(countedSearch.indexIn(bytes), expected)
                        << hex(term) << " in " << hex(bytes) << " at " << offset << ", counted";
                }
            }
        }
    }
}
