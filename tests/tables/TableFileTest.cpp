// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The table-file reader on its own: the format the writer produces, the round-trip rules, and
// whatever bytes a file may hold.

#include "tables/TableFile.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tables::DecodedTable;
using tables::decodeTableFile;

namespace {

// Every row's cells, joined by "|" to compare in one line.
QStringList rowsOf(const DecodedTable &table)
{
    QStringList rows;
    for (qsizetype i = 0; i < qsizetype(table.rows.size()); ++i) {
        const std::vector<QString> cells = table.cellTexts(i);
        rows.append(QStringList(cells.begin(), cells.end()).join(u'|'));
    }
    return rows;
}

QStringList read(const QByteArray &bytes)
{
    const DecodedTable table = decodeTableFile(bytes);
    EXPECT_TRUE(table.ok());
    return rowsOf(table);
}

struct LineCase
{
    const char *name;
    QByteArray bytes;
    QStringList rows;
    int columns;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableFileLines : public ::testing::TestWithParam<LineCase>
{ };

} // namespace

TEST_P(TableFileLines, ReadsTheRowsOfTheFile)
{
    const LineCase &c = GetParam();
    const DecodedTable table = decodeTableFile(c.bytes);
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(rowsOf(table), c.rows);
    EXPECT_EQ(table.columns, c.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Format, TableFileLines,
    ::testing::Values(
        // What the budget window writes: two rows and the row for new entries (tabs only).
        LineCase{"BudgetFile",
                 "19.12\tхлеб\t10\t2\t20\t\t500\t\r\n"
                 "20.12\tмолоко\t5\t1\t5\t\t\t\r\n"
                 "\t\t\t\t\t\t\t\r\n"_ba,
                 {u"19.12|хлеб|10|2|20||500"_s, u"20.12|молоко|5|1|5||"_s},
                 7},
        // A row of empty texts in the middle is a row; only the last tabs-only line is not.
        LineCase{"EmptyRowKept", "\t\t\t\t\t\t\t\r\n\t\t\t\t\t\t\t\r\n"_ba, {u"||||||"_s}, 7},
        LineCase{"OnlyTheNewRow", "\t\t\t\t\t\t\t\r\n"_ba, {}, 0},
        // Six tabs are seven pieces, the last one the terminator: six cells.
        LineCase{"SixTabsRead", "a\tb\tc\td\te\tf\t\r\n"_ba, {u"a|b|c|d|e|f"_s}, 6},
        LineCase{"FiveTabsSkipped", "a\tb\tc\td\te\t\r\nx\t\t\t\t\t\t\t\r\n"_ba, {u"x||||||"_s}, 7},
        // A line from another program, without the final tab, keeps all its pieces.
        LineCase{"NoTerminator", "a\tb\tc\td\te\tf\tg\r\n"_ba, {u"a|b|c|d|e|f|g"_s}, 7},
        LineCase{"WiderRowsAddColumns",
                 "a\tb\tc\td\te\tf\t\r\n1\t2\t3\t4\t5\t6\t7\t8\t\r\n"_ba,
                 {u"a|b|c|d|e|f"_s, u"1|2|3|4|5|6|7|8"_s},
                 8},
        LineCase{
            "LfOnly", "a\t\t\t\t\t\t\t\nb\t\t\t\t\t\t\t\n"_ba, {u"a||||||"_s, u"b||||||"_s}, 7},
        LineCase{
            "CrOnly", "a\t\t\t\t\t\t\t\rb\t\t\t\t\t\t\t\r"_ba, {u"a||||||"_s, u"b||||||"_s}, 7},
        LineCase{"MixedLineEnds",
                 "a\t\t\t\t\t\t\t\r\n\nb\t\t\t\t\t\t\t\r\rc\t\t\t\t\t\t\t"_ba,
                 {u"a||||||"_s, u"b||||||"_s, u"c||||||"_s},
                 7},
        LineCase{"EmptyFile", ""_ba, {}, 0}, LineCase{"NoLineEndAtAll", "a\tb"_ba, {}, 0},
        LineCase{"NumbersStayTexts",
                 "378,65\t1E+15\t-0\t\t\t\t\t\r\n"_ba,
                 {u"378,65|1E+15|-0||||"_s},
                 7}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return info.param.name; });

TEST(TableFile, ByteOrderMarksDecideTheEncoding)
{
    const QString line = u"Ёлка\tщётка\t1\t2\t3\t4\t5\t\r\n"_s;
    const QStringList expected{u"Ёлка|щётка|1|2|3|4|5"_s};
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(line));
    };
    EXPECT_EQ(read("\xEF\xBB\xBF" + line.toUtf8()), expected);
    EXPECT_EQ(read(utf16(QStringConverter::Utf16LE)), expected);
    EXPECT_EQ(read(utf16(QStringConverter::Utf16BE)), expected);
    EXPECT_EQ(read(utf16(QStringConverter::Utf32LE)), expected);
    EXPECT_EQ(read(utf16(QStringConverter::Utf32BE)), expected);
}

TEST(TableFile, InvalidUtf8AfterAUtf8MarkBecomesReplacementCharactersAndNulBytesStay)
{
    const QByteArray bytes("\xEF\xBB\xBF\xC3\x28\t\xFF\tok\ta\0b\t\t\t\t\r\n", 20);
    const DecodedTable table = decodeTableFile(bytes);
    ASSERT_EQ(table.rows.size(), 1u);
    const std::vector<QString> cells = table.cellTexts(0);
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0], u"\uFFFD("_s);
    EXPECT_EQ(cells[1], u"\uFFFD"_s);
    EXPECT_EQ(cells[2], u"ok"_s);
    EXPECT_EQ(cells[3], QString(u"a\0b"_s));
}

// Russian files of older programs: without a byte-order mark, a file that is not valid UTF-8 is
// Windows-1251 as a whole; a valid one stays UTF-8.
TEST(TableFile, AFileThatIsNotUtf8IsReadAsWindows1251)
{
    struct Case
    {
        QByteArray bytes;
        QString firstCell;
    } const cases[] = {
        {"\xA8\xEB\xEA\xE0"_ba, u"Ёлка"_s},
        {"\xB9 5, \x88 7, \xAB\xC0\xE1\xE2\xBB"_ba, u"№ 5, € 7, «Абв»"_s},
        {"\x98"_ba, u"\uFFFD"_s}, // the one byte the code page leaves undefined
        {"\xC3\xB1"_ba, u"Г±"_s}, // valid UTF-8 on its own, not in this file
    };
    for (const Case &c : cases) {
        EXPECT_EQ(read(c.bytes + "\t\xEF\xEB\xE0\xF2\xE0\t\t\t\t\t\r\nx\t\t\t\t\t\t\t\r\n"),
                  (QStringList{c.firstCell + u"|плата||||"_s, u"x||||||"_s}))
            << c.bytes.toHex().constData();
    }
    // Valid UTF-8 stays UTF-8.
    EXPECT_EQ(read("\xC3\xB1\t\xD0\xB0\t\t\t\t\t\t\r\n"_ba), QStringList{u"ñ|а|||||"_s});
}

TEST(TableFile, LinesWithFewerThanSevenPiecesAreCounted)
{
    struct Case
    {
        QByteArray bytes;
        qsizetype leftOut;
        qsizetype first;
    } const cases[] = {
        // A four-column sheet: every line.
        {"Дата\tТовар\tЦена\tКол-во\nхлеб\t1\t2\t3\n"_ba, 2, 1},
        // A quoted line break splits a row into two short lines.
        {"a\tb\tc\td\te\tf\tg\nh\ti\tj\tk\tl\t\"m\nn\"\to\nq\tr\ts\tt\tu\tv\tw\n"_ba, 2, 2},
        // Empty lines and lines of tabs only lose nothing.
        {"\r\n\n\t\t\r\na\t\t\t\t\t\t\r\n\t\t\t\t\t\t\t\r\n"_ba, 0, 0},
        {"a\t\t\t\t\t\t\r\n\r\n b\r\n"_ba, 1, 3},
    };
    for (const Case &c : cases) {
        const DecodedTable table = decodeTableFile(c.bytes);
        ASSERT_TRUE(table.ok());
        EXPECT_EQ(table.leftOut, c.leftOut) << c.bytes.constData();
        EXPECT_EQ(table.firstLeftOut, c.first) << c.bytes.constData();
    }
}

TEST(TableFile, AByteOrderMarkOnlyCountsAtTheStartOfTheFile)
{
    // Inside the file EF BB BF is the character U+FEFF, also at the start of a cell.
    EXPECT_EQ(read("\xEF\xBB\xBF\xEF\xBB\xBF"
                   "a\t\xEF\xBB\xBF"
                   "b\t\t\t\t\t\t\r\n"_ba),
              QStringList{u"\uFEFFa|\uFEFFb|||||"_s});
}

TEST(TableFile, AHundredMegabyteLineIsOneRow)
{
    QByteArray line(100 << 20, 'x');
    line.append("\t\t\t\t\t\t\t\r\n");
    const DecodedTable table = decodeTableFile(line);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].cells, 7);
    EXPECT_EQ(table.rows[0].length, (100 << 20) + 6);
}

TEST(TableFile, ALineTooWideForATableRefusesTheFile)
{
    QByteArray bytes = "a\t\t\t\t\t\t\t\r\n"_ba;
    bytes.append(QByteArray(tables::maximumColumns + 1, '\t'));
    bytes.append("x\r\n");
    const DecodedTable table = decodeTableFile(bytes);
    EXPECT_EQ(table.status, DecodedTable::Status::TooManyColumns);
    EXPECT_EQ(table.line, 2);
    EXPECT_TRUE(table.rows.empty());

    // As many cells as allowed are read.
    const DecodedTable widest
        = decodeTableFile(QByteArray(tables::maximumColumns, '\t').prepend('a') + "\r\n");
    ASSERT_TRUE(widest.ok());
    EXPECT_EQ(widest.columns, tables::maximumColumns);
}

TEST(TableFile, RandomBytesNeverBreakTheReader)
{
    QRandomGenerator random(20241219);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(int(random.bounded(4096)), Qt::Uninitialized);
        for (char &byte : bytes) {
            // Tabs and line ends often enough to make rows.
            const quint32 pick = random.bounded(16);
            byte = pick == 0 ? '\t'
                : pick == 1  ? '\n'
                : pick == 2  ? '\r'
                             : char(random.bounded(256));
        }
        const DecodedTable table = decodeTableFile(bytes);
        ASSERT_TRUE(table.ok());
        for (qsizetype i = 0; i < qsizetype(table.rows.size()); ++i) {
            const tables::RowSpan &row = table.rows[size_t(i)];
            ASSERT_LE(row.begin + row.length, table.utf8.size());
            ASSERT_EQ(int(table.cellTexts(i).size()), row.cells);
            ASSERT_LE(row.cells, table.columns);
            const QByteArrayView text = QByteArrayView(table.utf8).sliced(row.begin, row.length);
            ASSERT_TRUE(!row.validUtf8 || text.isValidUtf8()) << text.toByteArray().toHex().data();
        }
    }
}

// The reader tells which rows are surely valid UTF-8, so that the grid stores them without a
// second look: never for an invalid one, and for the Latin and Cyrillic text of a budget.
TEST(TableFile, RowsCalledValidUtf8AreValid)
{
    struct Sample
    {
        QByteArray text;
        bool fastPath; // one- and two-byte characters only: the reader knows them valid
    };
    const Sample samples[] = {
        {"plain ascii", true},
        {"Молоко 3,2% и хлеб «Бородинский»", true},
        {"€ and 𝄞", false},  // valid, but left to the grid to check
        {"\xC0\xAF", false}, // overlong slash
        {"\xC1\xBF", false}, // overlong
        {"\xD0", false},     // a lead followed by a tab
        {"\x80"
         "abc",
         false},                     // a lone continuation byte
        {"Ж\xD0\xD0\x96", false},    // a lead without its continuation
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
    };
    // After a UTF-8 mark: without one, a file that is not UTF-8 is read as Windows-1251.
    const QByteArray utf8Mark = "\xEF\xBB\xBF"_ba;
    for (const Sample &sample : samples) {
        // At every offset around the sixteen bytes the reader takes at a time, ended by each
        // kind of line end and by the end of the file.
        for (int offset = 0; offset < 34; ++offset) {
            for (const char *end : {"\r\n", "\n", "\r"}) {
                const QByteArray line = QByteArray(offset, 'x') + sample.text + "\t\t\t\t\t\t\t";
                const DecodedTable table = decodeTableFile(utf8Mark + line + end + line);
                ASSERT_EQ(table.rows.size(), 2u);
                for (const tables::RowSpan &row : table.rows) {
                    const QByteArrayView text
                        = QByteArrayView(table.utf8).sliced(row.begin, row.length);
                    const std::string where = line.toHex().toStdString();
                    EXPECT_EQ(row.validUtf8, sample.fastPath) << where;
                    EXPECT_TRUE(!row.validUtf8 || text.isValidUtf8()) << where;
                }
            }
        }
    }
    // A lead cut by the line end or the end of the file, wherever it falls.
    for (int offset = 0; offset < 34; ++offset) {
        const QByteArray line = QByteArray(offset, 'x') + "\t\t\t\t\t\tЖ\xD0";
        const DecodedTable table = decodeTableFile(utf8Mark + line + "\r\n" + line);
        ASSERT_EQ(table.rows.size(), 2u);
        EXPECT_FALSE(table.rows[0].validUtf8) << offset;
        EXPECT_FALSE(table.rows[1].validUtf8) << offset;
    }
    // A lead at the very end of a chunk, its continuation in the next one.
    for (int offset = 0; offset < 20; ++offset) {
        const QByteArray line = QByteArray(offset, 'x') + "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ\t\t\t\t\t\t\t\r\n";
        EXPECT_TRUE(decodeTableFile(line).rows.at(0).validUtf8) << offset;
    }
}
