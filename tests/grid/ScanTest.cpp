// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Every byte-level fast path against its plain twin, and the twin against what it says it does:
// one table of the functions, each run on lines in the shapes its fast path treats apart (a tab
// in every lane of a word, bytes one bit away from a tab, invalid UTF-8, digits around a number)
// and on random lines from a fixed seed, each line placed at every offset 0 to 63 of its buffer
// with bytes before and after it that would change the answer if they were looked at.

#include "toolkit/Culture.h"
#include "toolkit/grid/ByteScan.h"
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
using namespace toolkit::gridtext;

namespace {

std::string hex(QByteArrayView bytes)
{
    return bytes.toByteArray().toHex(' ').toStdString();
}

// A buffer holding `line` from byte `offset` on, with tabs before it and tabs, line breaks and
// digits after it.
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

// ---- The inputs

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

// Tabs alone, among letters, near misses and high bytes, last in a block, first after one, none.
std::vector<QByteArray> tabLines()
{
    std::vector<QByteArray> lines = {
        QByteArray(130, 'x'), QByteArray("Молоко и хлеб, сметана; творог. ").repeated(4),
        nearMisses(128),      QByteArray(80, '\t'),
        QByteArray(),
    };
    for (int at = 0; at < 72; ++at) {
        QByteArray plain(72, 'a');
        plain[at] = '\t';
        lines.push_back(plain);
        QByteArray misses = nearMisses(72);
        misses[at] = '\t';
        lines.push_back(misses);
        QByteArray high(72, '\xD0');
        high[at] = '\t';
        if (at + 1 < 72) {
            high[at + 1] = '\x89';
        }
        lines.push_back(high);
    }
    for (const int block : {8, 16, 32, 64}) {
        QByteArray last(block + 8, '\x89');
        last[block - 1] = '\t';
        lines.push_back(last);
        QByteArray first(block + 8, '\xFF');
        first[block] = '\t';
        lines.push_back(first);
    }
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
        lines.push_back(bytes);
    }
    return lines;
}

// Text with tabs, line breaks, every kind of invalid and boundary UTF-8 sequence.
std::vector<QByteArray> textLines()
{
    std::vector<QByteArray> lines = {
        QByteArray("Молоко\tхлеб\tсметана; творог.\t").repeated(3),
        "\xC0\xAF",
        "\xC1\xBF",
        "\xC2\x80",
        "\xDF\xBF",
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
        "\xD0\xD0\x96",
        "\xEF\xBB\xBF\t",
        QByteArray(15, 'a') + "Ж" + QByteArray(15, 'b'),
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
        lines.push_back(bytes);
    }
    return lines;
}

// Lines of cells in the shapes the searches treat apart: all cells empty, one cell, a tab at
// each place, cells of every length up to 70, Cyrillic, bytes next to a tab's value. Each ends
// with its last cell's tab, as a stored row does.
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

// Texts next to the shape [-]digits[,digits]: the shape itself with 0 to 20 digits on either
// side, and texts one step away from it.
std::vector<QByteArray> numberTexts()
{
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
                                     "9:",
                                     "/9",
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
    return texts;
}

// Lines holding one of a few terms at one place among near misses of it (the term with one
// byte changed), of every length up to 70.
const std::vector<QByteArray> &searchTerms()
{
    static const std::vector<QByteArray> terms
        = {"ж", "молоко", "ab", "abc", "\xD0\xD0", "aaaaaaa", "хлеб и соль", QByteArray(20, 'z')};
    return terms;
}

std::vector<QByteArray> searchLines()
{
    std::mt19937 random(16);
    std::vector<QByteArray> lines;
    for (const QByteArray &term : searchTerms()) {
        for (int length = 0; length <= 70; length += 1 + length % 2) {
            for (int at = -1; at + term.size() <= length; at += at < 0 ? 1 : 7) {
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
                lines.push_back(text);
            }
        }
    }
    return lines;
}

// ---- The comparisons, one per function: each fails with what differs

void compareNextTab(const Placed &placed)
{
    for (const char *stop = placed.begin; stop <= placed.end; ++stop) {
        const char *plain = nextTabPlain(placed.begin, stop);
        ASSERT_EQ(plain, std::find(placed.begin, stop, '\t'));
        ASSERT_EQ(nextTab(placed.begin, stop) - placed.begin, plain - placed.begin)
            << "to " << stop - placed.begin;
    }
}

void compareEachTab(const Placed &placed)
{
    const qsizetype tabs = std::count(placed.begin, placed.end, '\t');
    // Stopped after each count of tabs, and never stopped.
    for (qsizetype wanted = 1; wanted <= tabs + 1; ++wanted) {
        std::vector<const char *> fast;
        std::vector<const char *> plain;
        eachTab(placed.begin, placed.end, [&](const char *tab) {
            fast.push_back(tab);
            return qsizetype(fast.size()) < wanted;
        });
        eachTabPlain(placed.begin, placed.end, [&](const char *tab) {
            plain.push_back(tab);
            return qsizetype(plain.size()) < wanted;
        });
        ASSERT_EQ(qsizetype(plain.size()), std::min(tabs, wanted));
        for (const char *tab : plain) {
            ASSERT_EQ(*tab, '\t');
        }
        ASSERT_EQ(fast, plain) << "stopped after " << wanted;
    }
}

void compareScanLine(const Placed &placed)
{
    for (const char *stop = placed.begin; stop <= placed.end; ++stop) {
        const QByteArrayView line(placed.begin, stop);
        for (const bool checkUtf8 : {true, false}) {
            const LineScan plain = scanLinePlain(line, checkUtf8);
            const LineScan fast = scanLine(line, checkUtf8);
            ASSERT_EQ(fast.tabs, plain.tabs) << "to " << line.size();
            ASSERT_EQ(fast.storable, plain.storable)
                << "to " << line.size() << (checkUtf8 ? " checked" : " unchecked");
        }
    }
}

void compareScanFileLine(const Placed &placed)
{
    for (const char *stop = placed.begin; stop <= placed.end; ++stop) {
        const FileLine plain = scanFileLinePlain(placed.begin, stop);
        const FileLine fast = scanFileLine(placed.begin, stop);
        const char *lineEnd
            = std::find_if(placed.begin, stop, [](char c) { return c == '\n' || c == '\r'; });
        const QByteArrayView line(placed.begin, lineEnd);
        ASSERT_EQ(plain.end, lineEnd);
        ASSERT_EQ(plain.tabs, line.count('\t'));
        // Surely valid means valid, and without a lead byte of a longer character.
        ASSERT_TRUE(!plain.twoByteText || line.isValidUtf8());
        ASSERT_EQ(plain.twoByteText,
                  line.isValidUtf8() && std::none_of(line.begin(), line.end(), [](char c) {
                      return quint8(c) >= 0xE0;
                  }));
        ASSERT_EQ(fast.end - placed.begin, plain.end - placed.begin)
            << "to " << stop - placed.begin;
        ASSERT_EQ(fast.tabs, plain.tabs) << "to " << stop - placed.begin;
        ASSERT_EQ(fast.twoByteText, plain.twoByteText) << "to " << stop - placed.begin;
    }
}

void compareCellAt(const Placed &placed)
{
    const QByteArrayView line(placed.begin, placed.end);
    const std::vector<QByteArrayView> cells = plainCells(line);
    const int count = int(cells.size());
    const auto expect = [&](CellBytes found, CellBytes plain, int column, const char *form) {
        ASSERT_EQ(found.start - placed.begin, plain.start - placed.begin)
            << form << " column " << column;
        ASSERT_EQ(found.end - placed.begin, plain.end - placed.begin)
            << form << " column " << column;
    };
    for (int column = 0; column <= count; ++column) {
        const CellBytes plain = cellAtPlain(placed.begin, placed.end, column);
        if (column < count) {
            ASSERT_EQ(plain.start, cells[size_t(column)].data()) << "column " << column;
            ASSERT_EQ(plain.end - plain.start, cells[size_t(column)].size()) << "column " << column;
        } else { // past the last tab: an empty cell at the end of the line
            ASSERT_EQ(plain.start, placed.end);
            ASSERT_EQ(plain.end, placed.end);
        }
        expect(cellAt(placed.begin, placed.end, column), plain, column, "from the front");
        expect(cellAtPlain(placed.begin, placed.end, column, count), plain, column,
               "from both ends, plainly");
        expect(cellAt(placed.begin, placed.end, column, count), plain, column, "from both ends");
    }
}

void compareShortNumber(const char *begin, const char *end);

// The text with digits after it, and with a tab, as in a line.
void compareShortNumber(const Placed &placed)
{
    compareShortNumber(placed.begin, placed.end);
    QByteArray tabbed = placed.buffer;
    tabbed[qsizetype(placed.end - placed.buffer.constData())] = '\t';
    const char *begin = tabbed.constData() + (placed.begin - placed.buffer.constData());
    compareShortNumber(begin, begin + (placed.end - placed.begin));
}

void compareShortNumber(const char *begin, const char *end)
{
    const QByteArrayView text(begin, end);
    const bool negative = text.startsWith('-');
    const char *digits = begin + negative;
    const int size = int(end - digits);
    static const Culture ru(QStringLiteral("ru_RU"));
    static const Culture en(QStringLiteral("en_US"));
    for (const char separator : {',', '.'}) {
        double plain = 42;
        double fast = 42;
        const bool readPlainly = readShortNumberPlain(digits, size, negative, separator, plain);
        const bool read = readShortNumber(digits, size, negative, separator, fast);
        ASSERT_EQ(read, readPlainly) << "separator " << separator << " before " << int(*end);
        if (read) {
            ASSERT_EQ(std::bit_cast<quint64>(fast), std::bit_cast<quint64>(plain))
                << "separator " << separator << " gave " << fast << " for " << plain;
        }
        // The culture's reading of the same shape, where the text is short enough.
        if (size <= 8) {
            const std::optional<double> culture
                = (separator == ',' ? ru : en).parseFast(QString::fromUtf8(text));
            ASSERT_EQ(readPlainly, culture.has_value()) << "separator " << separator;
            if (culture) {
                ASSERT_EQ(std::bit_cast<quint64>(plain), std::bit_cast<quint64>(*culture));
            }
        }
    }
}

void compareByteSearch(const Placed &placed)
{
    const QByteArrayView bytes(placed.begin, placed.end);
    static ByteCounts counts = [] {
        ByteCounts made{};
        std::mt19937 random(16);
        for (quint32 &count : made) {
            count = random() % 1000;
        }
        return made;
    }();
    for (const QByteArray &term : searchTerms()) {
        const auto found = std::search(bytes.begin(), bytes.end(), term.begin(), term.end());
        const qsizetype expected = found == bytes.end() ? -1 : found - bytes.begin();
        const ByteSearch search(term);
        const ByteSearch counted(term, &counts);
        ASSERT_EQ(search.indexInPlain(bytes), expected) << hex(term);
        ASSERT_EQ(search.indexIn(bytes), expected) << hex(term);
        ASSERT_EQ(counted.indexIn(bytes), expected) << hex(term) << ", counted";
    }
}

struct Twins
{
    const char *name;
    std::vector<QByteArray> (*lines)();
    void (*compare)(const Placed &);
};

const Twins twins[] = {
    {"nextTab", tabLines, compareNextTab},
    {"eachTab", tabLines, compareEachTab},
    {"scanLine", textLines, compareScanLine},
    {"scanFileLine", textLines, compareScanFileLine},
    {"cellAt", cellLines, compareCellAt},
    {"readShortNumber", numberTexts, compareShortNumber},
    {"ByteSearch", searchLines, compareByteSearch},
};

class ByteScan : public testing::TestWithParam<Twins>
{ };

} // namespace

TEST_P(ByteScan, fastPathAndPlainTwinAgreeAtEveryOffset)
{
    for (const QByteArray &line : GetParam().lines()) {
        for (int offset = 0; offset < 64; ++offset) {
            GetParam().compare(Placed(line, offset));
            ASSERT_FALSE(HasFatalFailure()) << "at offset " << offset << ": " << hex(line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, ByteScan, testing::ValuesIn(twins),
                         [](const testing::TestParamInfo<Twins> &info) {
                             return std::string(info.param.name);
                         });

// The one-pass reader gives each cell what the culture's plain reading gives its text, bit for
// bit, and leaves to the culture exactly the texts it could not read that may be numbers.
TEST(ByteScanNumbers, readPlainNumbersUtf8AgreesWithReadingEachCell)
{
    const Culture &culture = Culture::current();
    const char16_t separator = culture.decimalSeparator().unicode();
    ASSERT_EQ(separator, u','); // the tests run under ru_RU
    const NumberShape shape;
    const std::vector<QByteArray> texts = numberTexts();
    const auto expectSame = [&](const QByteArray &line, int offset, int left, int right) {
        const std::vector<QByteArrayView> cells = plainCells(line);
        const int count = std::max(1, int(cells.size()));
        const Placed placed(line, offset);
        const int width = right - left + 1;
        std::vector<double> out(size_t(width), 42.0);
        std::vector<char> forCulture(size_t(width), 2);
        readPlainNumbersUtf8(QByteArrayView(placed.begin, placed.end), count, left, right,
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
    std::mt19937 random(20);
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
