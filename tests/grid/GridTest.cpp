// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The grid contract, data side: the row for new entries, values and their text form, the
// compact storage's two file paths, columns, hidden rows and removals in contiguous runs.

#include "toolkit/grid/Grid.h"
#include "tests/support/Keys.h"
#include "toolkit/Culture.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/GridText.h"
#include "toolkit/grid/LineRows.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

std::vector<QByteArrayView> views(const std::vector<QByteArray> &lines)
{
    return {lines.begin(), lines.end()};
}

// A grid of `columns` columns holding the given rows of texts.
struct Filled
{
    explicit Filled(int columns, const std::vector<std::vector<QString>> &rows = {})
    {
        grid.setColumnCount(columns);
        grid.appendTextRows(rows);
    }
    std::vector<QString> column(int c) const
    {
        std::vector<QString> texts;
        for (int row = 0; row < grid.rowCount(); ++row) {
            texts.push_back(grid.text({row, c}));
        }
        return texts;
    }
    Grid grid;
};

QByteArray fileForm(const Grid &grid, int row)
{
    QByteArray out;
    linerows::appendFileForm(grid, row, out);
    return out;
}

TEST(GridNewRow, isAlwaysLastAndHoldsNoValues)
{
    Filled f(3);
    Grid &grid = f.grid;
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(grid.isNewRow(0));
    grid.appendRow({u"a"_s});
    grid.insertRows(0, 2);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text({2, 0}), u"a"_s);
    EXPECT_TRUE(grid.isNewRow(3));
    for (int column = 0; column < 3; ++column) {
        EXPECT_FALSE(grid.hasValue({3, column}));
    }
    EXPECT_THROW(grid.insertRows(4, 1), GridError); // below the row for new entries

    // No value changes nothing there; a value makes it ordinary and appends a fresh one.
    grid.setValue({3, 1}, CellValue());
    EXPECT_EQ(grid.rowCount(), 4);
    grid.setValue({3, 1}, u"b"_s);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.text({3, 1}), u"b"_s);
    EXPECT_TRUE(grid.isNewRow(4));
    EXPECT_FALSE(grid.hasValue({4, 1}));
}

TEST(GridNewRow, typingIntoItMakesItOrdinaryAndAppendsAFreshOne)
{
    Filled f(2, {{u"x"_s, u"y"_s}});
    Grid &grid = f.grid;
    QSignalSpy edited(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy added(grid.model(), &QAbstractItemModel::rowsInserted);
    grid.setCurrentCell(CellRef{1, 1});
    testing_support::typeText(grid.view(), u"Щи"_s);
    auto *editor = grid.view()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid.isEditing());
    EXPECT_EQ(grid.clipboardRendering(), QString()); // nothing while editing
    testing_support::typeText(editor, u" да"_s);
    testing_support::pressKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call

    EXPECT_FALSE(grid.isEditing());
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.value({1, 1}), CellValue(u"Щи да"_s));
    EXPECT_FALSE(grid.hasValue({1, 0}));
    EXPECT_TRUE(grid.isNewRow(2));
    // One change of the typed cell, one row appended behind it.
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0][0].toModelIndex(), grid.model()->index(1, 1));
    EXPECT_EQ(edited[0][1].toModelIndex(), grid.model()->index(1, 1));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][1].toInt(), 2);
    EXPECT_EQ(added[0][2].toInt(), 2);
}

TEST(GridNewRow, editorOpenedAndClosedChangesNothing)
{
    Filled f(2, {{u"x"_s}});
    Grid &grid = f.grid;
    grid.setValue({0, 1}, 2.5);
    QSignalSpy edited(grid.model(), &QAbstractItemModel::dataChanged);
    for (const CellRef cell : {CellRef{1, 0}, CellRef{0, 1}}) {
        grid.setCurrentCell(cell);
        testing_support::pressKey(grid.view(), Qt::Key_F2);
        ASSERT_TRUE(grid.isEditing());
        grid.endEdit();
        EXPECT_FALSE(grid.isEditing());
    }
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.value({0, 1}), CellValue(2.5)); // still a number
    EXPECT_EQ(edited.size(), 0);
}

TEST(GridNewRow, erasingACellThroughTheEditorLeavesNoValue)
{
    Filled f(1, {{u"abc"_s}});
    Grid &grid = f.grid;
    grid.setCurrentCell(CellRef{0, 0});
    testing_support::pressKey(grid.view(), Qt::Key_F2);
    auto *editor = grid.view()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    testing_support::pressKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid.hasValue({0, 0}));
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST(GridNewRow, isNeverRemovedOrHidden)
{
    Filled f(1, {{u"a"_s}, {u"b"_s}, {u"c"_s}});
    Grid &grid = f.grid;
    struct Case
    {
        int first;
        int count;
    };
    for (const Case c : {Case{3, 1}, Case{0, 4}, Case{2, 2}, Case{4, 1}, Case{-1, 1}}) {
        EXPECT_THROW(grid.removeRows(c.first, c.count), GridError) << c.first << " " << c.count;
        EXPECT_EQ(grid.rowCount(), 4);
    }
    EXPECT_THROW(grid.removeRowSet({1, 7}), GridError);
    EXPECT_EQ(grid.rowCount(), 4);
    grid.removeRowSet({3, 0}); // the row for new entries is skipped
    EXPECT_EQ(f.column(0), (std::vector<QString>{u"b"_s, u"c"_s, {}}));

    grid.setRowsVisible({2}, false);
    grid.setRowsVisible({0, 1, 2}, false);
    EXPECT_TRUE(grid.isRowVisible(2));
    EXPECT_FALSE(grid.view()->isRowHidden(2));
    EXPECT_FALSE(grid.isRowVisible(0));
}

TEST(GridNewRow, rowCountOneLeavesOnlyAFreshRowForNewEntries)
{
    Filled f(2, {{u"a"_s}, {u"b"_s}});
    Grid &grid = f.grid;
    grid.setOwnStyle({2, 0}, {.back = QColor(Qt::red)});
    grid.setRowSelected(2, true);
    grid.setRowsVisible({0}, false);
    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.ownStyle({0, 0}), CellStyle());
    EXPECT_TRUE(grid.selectedRows().empty());
    EXPECT_TRUE(grid.isRowVisible(0));
    grid.setRowCount(3);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_TRUE(grid.isNewRow(2));
    EXPECT_THROW(grid.setRowCount(0), GridError);
}

struct TextFormCase
{
    const char *name;
    CellValue value;
    QString text;
    bool present;
};

TEST(GridValues, textFormFollowsTheCulture)
{
    const TextFormCase cases[] = {
        {"none", CellValue(), QString(), false},
        {"empty text", u""_s, QString(), true},
        {"text", u"Молоко 2,5%"_s, u"Молоко 2,5%"_s, true},
        {"text with tab", u"a\tb"_s, u"a\tb"_s, true},
        {"decimal", 378.65, u"378,65"_s, true},
        {"negative", -200.0, u"-200"_s, true},
        {"rounded sum", 0.1 + 0.2, u"0,3"_s, true},
        {"exponent", 1e15, u"1E+15"_s, true},
        {"small", 1e-5, u"1E-05"_s, true},
        {"negative zero", -0.0, u"0"_s, true},
        {"not a number", std::nan(""), u"не число"_s, true},
    };
    Filled f(1);
    Grid &grid = f.grid;
    for (const TextFormCase &c : cases) {
        grid.appendRow({c.value});
        const CellRef cell{grid.rowCount() - 2, 0};
        EXPECT_EQ(grid.text(cell), c.text) << c.name;
        EXPECT_EQ(grid.hasValue(cell), c.present) << c.name;
        EXPECT_EQ(grid.model()->data(grid.model()->index(cell.row, 0)).toString(), c.text)
            << c.name;
    }
    Culture::setCurrent(u"en_US"_s);
    EXPECT_EQ(grid.text({4, 0}), u"378.65"_s);
    Culture::setCurrent(u"ru_RU"_s);
}

// The grid's number writing and reading give exactly what Culture's general paths give.
TEST(GridValues, numberFastPathsAgreeWithCulture)
{
    const double numbers[] = {0.0,
                              1.0,
                              -1.0,
                              378.65,
                              757.3,
                              -749.5,
                              0.0001,
                              0.00012345,
                              0.000099,
                              123456789012345.0,
                              999999999999999.0,
                              1e15,
                              12345.678901234,
                              1234567.8901234567,
                              0.1 + 0.2,
                              1.0 / 3.0,
                              2.0 / 3.0 * 1e10,
                              -1e-4,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              123456789012345678.0,
                              0.05,
                              -0.000125,
                              2.0000000000000004,
                              999999999.9999996,
                              99999999999999.99,
                              0.00009999999999999999,
                              417699.36000000004,
                              123456789012345.5, // halfway at the 15th digit
                              99999999999999.95,
                              999999999999999.4,
                              999999999999999.6, // rounds up to 1E+15
                              0.000999999999999999999};
    // What a calculation writes: prices with two decimals times quantities, sums of them, and
    // shares, whose binary values mostly have more than 15 digits.
    std::vector<double> computed(std::begin(numbers), std::end(numbers));
    std::mt19937 random(11);
    for (int i = 0; i < 20'000; ++i) {
        const double price = double(random() % 10'000'000) / 100;
        const double quantity = double(random() % 5'000);
        computed.push_back(price * quantity);
        computed.push_back(-price * 0.1 * quantity);
        computed.push_back(price * quantity / 7);
        computed.push_back(computed[computed.size() - 3] + computed[computed.size() - 4]);
    }
    for (const char *locale : {"ru_RU", "en_US"}) {
        Culture::setCurrent(QString::fromLatin1(locale));
        const Culture &culture = Culture::current();
        for (const double number : computed) {
            const QString general = culture.formatGeneral(number);
            EXPECT_EQ(gridtext::numberText(number), general) << number << locale;
            QByteArray utf8;
            gridtext::appendNumberUtf8(number, utf8);
            EXPECT_EQ(QString::fromUtf8(utf8), general) << number << locale;
        }
        const QString texts[]
            = {u"378,65"_s, u"378.65"_s, u"-200"_s, u"007"_s,   u"1,"_s,
               u","_s,      u"-"_s,      u""_s,     u"1 000"_s, u" 5"_s,
               u"1,5E3"_s,  u"abc"_s,    u"--1"_s,  u"1,2,3"_s, u"12345678901234567890123"_s};
        for (const QString &text : texts) {
            EXPECT_EQ(gridtext::readNumber(text), culture.parse(text)) << text.toStdString();
            EXPECT_EQ(gridtext::readNumberUtf8(text.toUtf8()), culture.parse(text))
                << text.toStdString();
        }
    }
    Culture::setCurrent(u"ru_RU"_s);
}

TEST(GridValues, numberReadsCellsAsTheTablesDo)
{
    Filled f(5);
    Grid &grid = f.grid;
    grid.appendRow({u"378,65"_s, u"2.5"_s, 7.25, CellValue(), u" -1 000,5 "_s});
    const std::vector<QByteArray> lines = {"378,65\t2.5\t\t\t-3"};
    linerows::appendUtf8Rows(grid, views(lines));
    for (const int row : {0, 1}) {
        EXPECT_EQ(grid.number({row, 0}), 378.65);
        EXPECT_EQ(grid.number({row, 1}), std::nullopt);
    }
    EXPECT_EQ(grid.number({1, 3}), std::nullopt); // the empty text is not a number
    EXPECT_EQ(grid.number({0, 2}), 7.25);
    EXPECT_EQ(grid.number({0, 3}), 0.0); // none reads as 0
    EXPECT_EQ(grid.number({0, 4}), -1000.5);
    EXPECT_EQ(grid.number({1, 4}), -3.0);
    EXPECT_EQ(grid.number({2, 0}), 0.0); // the row for new entries
}

// The quick "no" of the number reading: only for texts the culture refuses too, and for the
// words and dates a table is full of.
TEST(GridValues, numberShapeRefusesOnlyWhatTheCultureRefuses)
{
    const QString texts[]
        = {u"378,65"_s,     u"378.65"_s,   u"-200"_s,    u"+5"_s,      u"\u22125"_s, u",5"_s,
           u".5"_s,         u" 5"_s,       u"\u00A05"_s, u"\u20035"_s, u"\t5"_s,     u"1 000"_s,
           u"1,5E3"_s,      u"E3"_s,       u"e"_s,       u"∞"_s,       u"-∞"_s,      u"не число"_s,
           u"NaN"_s,        u"Infinity"_s, u"inf"_s,     u"\uFEFF5"_s, u"молоко"_s,  u"Расход"_s,
           u"abc"_s,        u"шт 5"_s,     u"(5)"_s,     u"$5"_s,      u"№ 5"_s,     u""_s,
           u"\U0001D7D8"_s, u"٣"_s,        u"５"_s,      u"x1"_s,      u"_1"_s,      u"'5"_s};
    for (const char *locale : {"ru_RU", "en_US", "de_DE"}) {
        Culture::setCurrent(QString::fromLatin1(locale));
        const gridtext::NumberShape shape;
        for (const QString &text : texts) {
            if (!shape.mayBeNumber(text.toUtf8())) {
                EXPECT_EQ(Culture::current().parse(text), std::nullopt)
                    << text.toStdString() << " " << locale;
            }
        }
        for (const QString &word : {u"молоко"_s, u"Расход"_s, u"abc"_s, u""_s, u"5 шт"_s}) {
            EXPECT_FALSE(shape.mayBeNumber(word.toUtf8())) << word.toStdString() << " " << locale;
        }
        if (QByteArrayView(locale) == "ru_RU") {
            EXPECT_FALSE(shape.mayBeNumber("19.12.2024")); // a date
        }
    }
    Culture::setCurrent(u"ru_RU"_s);
}

// The sum of a selection reads its cells several at a time: it must give what reading each of
// selectedCells() with number() gives, in the same order, whatever the rows hold.
TEST(GridValues, selectedNumbersAreTheNumbersOfTheSelectedCellsInOrder)
{
    const int columns = 7;
    const int rows = 30'000; // enough for several threads
    // Numbers of every length around eight bytes after the sign, and texts of nearly their shape.
    const QByteArray texts[]
        = {"378,65",   "12",        "-3",       "молоко",    "",          "1 000,5",   "1,5E3",
           "abc",      "1.5",       " 7 ",      "∞",         "0",         "-0,25",     "шт",
           "-",        ",5",        "5,",       "5,5,5",     "-,5",       "--1",       "+5",
           "-0",       "007",       "12345678", "-12345678", "1234567,8", "-1234,567", "123456789",
           "1234567,", "1,2345678", "99999,99", "-99999,99", "12,34,",    "2\u00A0000"};
    std::mt19937 random(20241219);
    std::vector<QByteArray> lines;
    for (int row = 0; row < rows; ++row) {
        QByteArray line;
        const int cells = 1 + int(random() % columns); // short rows too: cells without a value
        for (int column = 0; column < cells; ++column) {
            line += texts[random() % std::size(texts)];
            if (column + 1 < cells) {
                line += '\t';
            }
        }
        lines.push_back(line);
    }
    Grid grid;
    grid.setColumnCount(columns);
    linerows::appendUtf8Rows(grid, views(lines));
    // Numbers beside the texts of narrow rows, and wide rows (a line break, no value before a
    // filled cell).
    for (int i = 0; i < 500; ++i) {
        const int row = int(random() % rows);
        const int column = int(random() % columns);
        switch (i % 4) {
        case 0:
            grid.setValue({row, column}, double(random() % 100000) / 100);
            break;
        case 1: // more digits than its text keeps: the number held, not its text, counts
            grid.setValue({row, column}, double(random() % 100000) / 3);
            break;
        case 2:
            grid.setValue({row, column}, u"5\n6"_s);
            break;
        default:
            grid.setValue({row, column}, CellValue());
            grid.setValue({row, (column + 1) % columns}, u"2,5"_s);
        }
    }
    // Bit for bit: -0 and 0 differ, and so would a rounding.
    const auto compare = [&](const char *what) {
        std::vector<quint64> plain;
        for (const CellRef &cell : grid.selectedCells()) {
            plain.push_back(std::bit_cast<quint64>(grid.number(cell).value_or(0.0)));
        }
        std::vector<quint64> shared;
        grid.forEachSelectedNumber([&](std::span<const double> numbers) {
            for (const double number : numbers) {
                shared.push_back(std::bit_cast<quint64>(number));
            }
        });
        EXPECT_EQ(shared, plain) << what;
        EXPECT_FALSE(plain.empty()) << what;
    };
    grid.selectAll();
    compare("every row");
    grid.clearSelection();
    for (int i = 0; i < 3000; ++i) {
        grid.setRowSelected(int(random() % rows), true);
    }
    grid.setCurrentCell(CellRef{100, 1});
    grid.selectCell({25'000, 4}, true);
    grid.setCurrentCell(CellRef{7, 6});
    grid.selectCell({3, 0}, true); // a range drawn upwards and to the left
    grid.selectCell({rows - 1, 2}, false);
    compare("rows, ranges and a cell");
    Culture::setCurrent(u"en_US"_s); // a decimal point
    compare("rows, ranges and a cell, en_US");
    Culture::setCurrent(u"ru_RU"_s);
}

TEST(GridValues, cellsOutsideTheTableAreErrors)
{
    Filled f(2, {{u"a"_s}});
    Grid &grid = f.grid;
    for (const CellRef cell : {CellRef{-1, 0}, CellRef{2, 0}, CellRef{0, 2}, CellRef{0, -1}}) {
        EXPECT_THROW(grid.value(cell), GridError);
        EXPECT_THROW(grid.setValue(cell, u"x"_s), GridError);
        EXPECT_THROW(grid.setTag(cell, u"R"_s), GridError);
        EXPECT_THROW(grid.effectiveStyle(cell), GridError);
    }
    EXPECT_THROW(grid.removeColumn(2), GridError);
}

TEST(GridValues, tagsAndOwnStylesStayWithTheirCell)
{
    Filled f(3, {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s}});
    Grid &grid = f.grid;
    grid.setTag({0, 1}, u"RB"_s);
    grid.setOwnStyle({1, 2}, {.back = QColor(Qt::yellow)});
    grid.setValue({0, 1}, u"changed"_s);
    EXPECT_EQ(grid.tag({0, 1}), u"RB"_s);
    grid.insertRows(0, 1);
    EXPECT_EQ(grid.tag({1, 1}), u"RB"_s);
    EXPECT_EQ(grid.ownStyle({2, 2}).back, QColor(Qt::yellow));
    grid.removeColumn(0);
    EXPECT_EQ(grid.tag({1, 0}), u"RB"_s);
    EXPECT_EQ(grid.ownStyle({2, 1}).back, QColor(Qt::yellow));
    EXPECT_EQ(grid.tag({1, 1}), QString());
    grid.removeRow(1);
    EXPECT_EQ(grid.tag({0, 0}), QString());
    EXPECT_EQ(grid.ownStyle({1, 1}).back, QColor(Qt::yellow));
}

// The table file's way in: raw UTF-8 lines, one insertion.
TEST(GridStorage, utf8RowsArePiecesOfText)
{
    Filled f(3, {{u"old"_s}});
    Grid &grid = f.grid;
    QSignalSpy inserted(grid.model(), &GridModel::rowsInserted);
    const std::vector<QByteArray> lines = {
        "Дата\tХлеб\t\t45,5", // four pieces: a column is appended
        "",                   // one empty piece
        "a\xff\tb",           // invalid UTF-8
        QByteArray("nul\0byte", 8),
        "cr\rinside",
    };
    linerows::appendUtf8Rows(grid, views(lines));
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 5);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.value({1, 0}), CellValue(u"Дата"_s));
    EXPECT_EQ(grid.value({1, 2}), CellValue(u""_s));
    EXPECT_EQ(grid.value({1, 3}), CellValue(u"45,5"_s)); // a text, not a number
    EXPECT_EQ(grid.value({2, 0}), CellValue(u""_s));
    EXPECT_FALSE(grid.hasValue({2, 1}));
    EXPECT_EQ(grid.text({3, 0}), u"a\uFFFD"_s);
    EXPECT_EQ(grid.text({4, 0}), QString(u"nul\0byte"_s));
    EXPECT_EQ(grid.text({5, 0}), u"cr\rinside"_s);
    EXPECT_FALSE(grid.hasValue({0, 1})); // the row that was there keeps its cells

    const std::vector<QByteArray> wide = {QByteArray(Grid::maxColumns, '\t')};
    EXPECT_THROW(linerows::appendUtf8Rows(grid, views(wide)), GridError);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.columnCount(), 4);
}

// The one pass over a file line against the reference: Qt's UTF-8 check and a plain count.
TEST(GridStorage, lineScanAgreesWithTheReference)
{
    const QByteArray samples[] = {
        "",
        "plain ascii\twith\ttabs",
        "Дата\tХлеб\t45,5",
        "€ and 𝄞 and 中文",
        "\xC0\xAF",         // overlong slash
        "\xE0\x80\xAF",     // overlong, three bytes
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF0\x9F\x98",     // cut short
        "abc\x80",          // a lone continuation byte
        "Жж\xD0",           // a lead byte at the end
        "12345678\r",       // a carriage return after a full word
        "1234567\n8",
        "\t\t\t\t\t\t\t\t\t",
        QByteArray("nul\0\tbyte", 9),
    };
    for (const QByteArray &sample : samples) {
        // At every offset, so that each byte falls in every place of an eight-byte word.
        for (int offset = 0; offset < 8; ++offset) {
            const QByteArray line = QByteArray(offset, 'x') + sample;
            const bool reference = QByteArrayView(line).isValidUtf8() && !line.contains('\n')
                && !line.contains('\r');
            const gridtext::LineScan scan = gridtext::scanLine(line);
            EXPECT_EQ(scan.storable, reference) << line.toHex().toStdString();
            EXPECT_EQ(scan.tabs, line.count('\t')) << line.toHex().toStdString();
        }
    }
}

// The find's byte search against a plain one: every length the sifting blocks handle
// differently (shorter than a block, whole blocks, a last block that overlaps), terms found at
// each place or only in part, and sifting bytes chosen with and without byte counts.
TEST(GridStorage, byteSearchAgreesWithAPlainSearch)
{
    gridtext::ByteCounts counts{};
    counts[uchar('.')] = 1000; // common: never chosen to sift when another byte is there
    const QByteArray terms[] = {"м", "мо", ".03.", "молоко", "abcabd", QByteArray(40, 'x')};
    std::mt19937 random(5);
    for (const QByteArray &term : terms) {
        const gridtext::ByteSearch plain(term);
        const gridtext::ByteSearch counted(term, &counts);
        for (int length = 0; length < 100; ++length) {
            for (int trial = 0; trial < 8; ++trial) {
                // Bytes of the term itself, so that near misses are everywhere.
                QByteArray text(length, Qt::Uninitialized);
                for (char &byte : text) {
                    byte = trial == 0 ? 'x' : term[random() % term.size()];
                }
                if (trial % 2 == 1 && length >= term.size()) {
                    text.replace(int(random() % (length - term.size() + 1)), term.size(), term);
                }
                const qsizetype expected = QByteArrayView(text).indexOf(term);
                EXPECT_EQ(plain.indexIn(text), expected) << term.data() << " in " << text.data();
                EXPECT_EQ(counted.indexIn(text), expected) << term.data() << " in " << text.data();
            }
        }
    }
    EXPECT_EQ(gridtext::ByteSearch("").indexIn("abc"), 0);
}

// Cells are found sixteen bytes at a time: every cell of lines of every length up to a few
// blocks, with tabs anywhere (next to each other, at a block's edge, at the end), is where a
// plain split puts it.
TEST(GridStorage, cellsAreFoundWhereASplitPutsThem)
{
    std::mt19937 random(7);
    for (int length = 1; length < 70; ++length) {
        for (int trial = 0; trial < 20; ++trial) {
            QByteArray line(length, Qt::Uninitialized);
            for (char &byte : line) {
                byte = random() % (trial % 4 + 2) == 0 ? '\t' : char('a' + random() % 3);
            }
            line.back() = '\t';
            const char *begin = line.constData();
            const char *end = begin + line.size();
            const QList<QByteArray> cells = line.chopped(1).split('\t');
            qsizetype start = 0;
            for (int column = 0; column < int(cells.size()); ++column) {
                const gridtext::CellBytes found = gridtext::cellAt(begin, end, column);
                ASSERT_EQ(found.start - begin, start) << line.data() << " column " << column;
                ASSERT_EQ(found.end - found.start, cells[column].size()) << line.data() << column;
                // The same looked for from both ends.
                const gridtext::CellBytes both
                    = gridtext::cellAt(begin, end, column, int(cells.size()));
                ASSERT_EQ(both.start, found.start) << line.data() << " column " << column;
                ASSERT_EQ(both.end, found.end) << line.data() << " column " << column;
                start += cells[column].size() + 1;
            }
        }
    }
}

// Looked for from both ends, a cell is found without reading the bytes of a huge cell elsewhere
// in the line, nor the middle of its own when its neighbours are short: here those bytes lie in
// a page that may not be read at all.
TEST(GridStorage, cellsAreFoundWithoutPassingAHugeCell)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    char *pages = static_cast<char *>(
        mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    std::memset(pages, 'x', 3 * page); // the huge cell, all but its first and last few bytes
    const QByteArray head = "19.12.2024\tхлеб\t";
    const QByteArray tail = "\t2\t\t1,5\t";
    std::memcpy(pages, head.data(), size_t(head.size()));
    std::memcpy(pages + 3 * page - size_t(tail.size()), tail.data(), size_t(tail.size()));
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const char *const end = pages + 3 * page;
    const int cells = 6;
    const std::vector<std::pair<qsizetype, qsizetype>> expected
        = {{0, 10},
           {11, head.size() - 1},
           {head.size(), qsizetype(3 * page) - tail.size()},
           {qsizetype(3 * page) - tail.size() + 1, qsizetype(3 * page) - tail.size() + 2},
           {qsizetype(3 * page) - 5, qsizetype(3 * page) - 5},
           {qsizetype(3 * page) - 4, qsizetype(3 * page) - 1}};
    for (int column = 0; column < cells; ++column) {
        const gridtext::CellBytes found = gridtext::cellAt(pages, end, column, cells);
        EXPECT_EQ(found.start - pages, expected[size_t(column)].first) << column;
        EXPECT_EQ(found.end - pages, expected[size_t(column)].second) << column;
    }
    munmap(pages, 3 * page);
}

TEST(GridStorage, aBrokenPromiseOfValidUtf8KeepsTheBytes)
{
    Filled f(2);
    const std::vector<QByteArray> lines = {"a\xff\tb\xd0"};
    linerows::appendUtf8Rows(f.grid, views(lines), linerows::Utf8::Valid);
    EXPECT_EQ(f.grid.text({0, 0}), u"a\uFFFD"_s);
    EXPECT_EQ(f.grid.text({0, 1}), u"b\uFFFD"_s);
    EXPECT_EQ(f.grid.model()->findInRow(0, u"b"_s), 1);
    EXPECT_EQ(fileForm(f.grid, 0), QByteArray("a\xff\tb\xd0\t"));
    f.grid.setAutoRowHeights(true); // measuring must not run past the row's bytes
    EXPECT_EQ(f.grid.rowHeight(0), 24);
}

struct FileFormCase
{
    const char *name;
    std::vector<CellValue> values;
    QByteArray form;
};

TEST(GridStorage, fileFormWritesEveryCellAndATab)
{
    const FileFormCase cases[] = {
        {"texts", {u"Хлеб"_s, u""_s, u"2"_s}, "Хлеб\t\t2\t\t"},
        {"none and number", {CellValue(), 378.65, CellValue()}, "\t378,65\t\t\t"},
        {"tab in a cell", {u"a\tb"_s}, "a b\t\t\t\t"},
        {"line breaks", {u"1\r\n2"_s, u"3\n4"_s, u"5\r6"_s, u"\r\n\r\n"_s}, "1 2\t3 4\t5 6\t  \t"},
        {"empty row", {}, "\t\t\t\t"},
    };
    for (const FileFormCase &c : cases) {
        Filled f(4);
        f.grid.appendRow(c.values);
        EXPECT_EQ(fileForm(f.grid, 0), c.form) << c.name;
        EXPECT_EQ(fileForm(f.grid, 1), QByteArray("\t\t\t\t")) << c.name; // new entries
    }
    // What was read is written back byte for byte, with a tab for every cell.
    Filled f(2);
    const std::vector<QByteArray> lines = {"a\tб\t\tг", "x"};
    linerows::appendUtf8Rows(f.grid, views(lines));
    EXPECT_EQ(fileForm(f.grid, 0), QByteArray("a\tб\t\tг\t"));
    EXPECT_EQ(fileForm(f.grid, 1), QByteArray("x\t\t\t\t"));
    f.grid.setValue({1, 2}, 0.5); // edited: the wide form writes the same shape
    EXPECT_EQ(fileForm(f.grid, 1), QByteArray("x\t\t0,5\t\t"));
}

TEST(GridStorage, columnsComeAndGoInBothForms)
{
    Filled f(3);
    Grid &grid = f.grid;
    const std::vector<QByteArray> lines = {"a\tb\tc", "d"};
    linerows::appendUtf8Rows(grid, views(lines));
    grid.appendRow({u"e"_s, 1.5, u"f\tg"_s}); // wide
    grid.appendColumn({.name = u"n"_s, .header = u"Новая"_s});
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.column(3).header, u"Новая"_s);
    EXPECT_FALSE(grid.hasValue({0, 3}));
    grid.removeColumn(1);
    EXPECT_EQ(fileForm(grid, 0), QByteArray("a\tc\t\t"));
    EXPECT_EQ(fileForm(grid, 1), QByteArray("d\t\t\t"));
    EXPECT_EQ(fileForm(grid, 2), QByteArray("e\tf g\t\t"));
    grid.setColumnCount(1);
    EXPECT_EQ(fileForm(grid, 0), QByteArray("a\t"));
    EXPECT_EQ(fileForm(grid, 2), QByteArray("e\t"));
    grid.setColumnCount(2);
    EXPECT_FALSE(grid.hasValue({0, 1}));
    EXPECT_EQ(grid.column(1).header, QString());
    grid.setColumnCount(0);
    EXPECT_EQ(fileForm(grid, 0), QByteArray());
    EXPECT_EQ(grid.rowCount(), 4);
}

// A calculation writes numbers into rows read from a file: they stay numbers with their exact
// value, shown and saved in the culture's text form, through edits and column changes.
TEST(GridStorage, numbersWrittenIntoReadRowsKeepTheirValue)
{
    Filled f(4);
    Grid &grid = f.grid;
    const std::vector<QByteArray> lines = {"Хлеб\t45,5\t2\t", "молоко\t\t\t1"};
    linerows::appendUtf8Rows(grid, views(lines));
    const double sum = 0.1 + 0.2; // not the double its 15-digit text reads back as
    const std::vector<int> rows = {0, 1};
    const std::vector<CellValue> sums = {sum, -749.5};
    grid.setColumnValues(3, rows, sums);
    grid.setValue({0, 1}, 1e20);
    EXPECT_EQ(grid.value({0, 3}), CellValue(sum));
    EXPECT_EQ(grid.number({0, 3}), sum);
    EXPECT_EQ(grid.text({0, 3}), u"0,3"_s);
    EXPECT_EQ(grid.value({0, 1}), CellValue(1e20));
    EXPECT_EQ(grid.text({0, 1}), u"1E+20"_s);
    EXPECT_EQ(grid.value({0, 0}), CellValue(u"Хлеб"_s));
    EXPECT_EQ(grid.value({0, 2}), CellValue(u"2"_s)); // still the text that was read
    EXPECT_EQ(fileForm(grid, 0), QByteArray("Хлеб\t1E+20\t2\t0,3\t"));
    EXPECT_EQ(fileForm(grid, 1), QByteArray("молоко\t\t\t-749,5\t"));
    EXPECT_EQ(grid.rowsContaining(u"749,5"_s), (std::vector<char>{0, 1, 0}));

    grid.setValue({1, 3}, u"нет"_s); // a text over a number
    EXPECT_EQ(grid.value({1, 3}), CellValue(u"нет"_s));
    EXPECT_EQ(grid.number({1, 3}), std::nullopt);
    grid.setValue({1, 1}, CellValue()); // no value: the row changes form, the cells stay
    EXPECT_FALSE(grid.hasValue({1, 1}));
    EXPECT_EQ(grid.value({1, 0}), CellValue(u"молоко"_s));

    grid.removeColumn(1); // the numbers after it move with their cells
    EXPECT_EQ(grid.value({0, 2}), CellValue(sum));
    EXPECT_EQ(grid.value({0, 1}), CellValue(u"2"_s));
    grid.setColumnCount(2); // and go with them
    EXPECT_EQ(fileForm(grid, 0), QByteArray("Хлеб\t2\t"));
    grid.setColumnCount(3);
    EXPECT_FALSE(grid.hasValue({0, 2}));
    grid.setValue({0, 1}, 7.25); // and a row that changes form keeps the number
    grid.setTag({0, 0}, u"отметка"_s);
    grid.setValue({0, 2}, u"a\tb"_s);
    EXPECT_EQ(grid.value({0, 1}), CellValue(7.25));
    EXPECT_EQ(fileForm(grid, 0), QByteArray("Хлеб\t7,25\ta b\t"));
}

// Reads, writes and row and column changes in a random order against a plain table of texts:
// the grid locates cells from the one it located last, and nothing may make it read a stale one.
TEST(GridStorage, cellsStayWhereTheyAreThroughAnyChange)
{
    constexpr int columns = 6;
    std::vector<std::vector<QString>> expected;
    std::vector<QByteArray> lines;
    for (int row = 0; row < 40; ++row) {
        std::vector<QString> texts;
        for (int column = 0; column < columns; ++column) {
            texts.push_back(QString(u"ячейка %1.%2"_s).arg(row).arg(column).left(row % 9 + column));
        }
        lines.push_back(QStringList(texts.begin(), texts.end()).join(u'\t').toUtf8());
        expected.push_back(texts);
    }
    Filled f(columns);
    Grid &grid = f.grid;
    linerows::appendUtf8Rows(grid, views(lines));
    std::mt19937 random(3);
    const auto check = [&](int round) {
        ASSERT_EQ(grid.rowCount(), int(expected.size()) + 1) << round;
        for (int row = 0; row < int(expected.size()); ++row) {
            // Right to left and left to right, so that each look starts from the last one.
            for (int column = int(expected[size_t(row)].size()) - 1; column >= 0; --column) {
                ASSERT_EQ(grid.text({row, column}), expected[size_t(row)][size_t(column)])
                    << round << " " << row << " " << column;
            }
            for (int column = 0; column < int(expected[size_t(row)].size()); ++column) {
                ASSERT_EQ(grid.text({row, column}), expected[size_t(row)][size_t(column)]);
            }
        }
    };
    for (int round = 0; round < 300; ++round) {
        const int rows = int(expected.size());
        const int row = int(random() % unsigned(std::max(rows, 1)));
        const int column = int(random() % unsigned(grid.columnCount()));
        if (rows > 0) {
            (void)grid.text({row, column}); // the cursor rests on this row
        }
        switch (random() % 6) {
        case 0:
        case 1:
            if (rows > 0) {
                const double number = double(random() % 100000) / 100;
                grid.setValue({row, column}, number);
                expected[size_t(row)][size_t(column)] = gridtext::numberText(number);
            }
            break;
        case 2:
            if (rows > 0) {
                const QString text = u"текст"_s.left(int(random() % 6));
                grid.setValue({row, column}, text);
                expected[size_t(row)][size_t(column)] = text;
            }
            break;
        case 3:
            if (rows > 1) {
                grid.removeRowSet({row, (row + 3) % rows});
                expected.erase(expected.begin() + std::max(row, (row + 3) % rows));
                if (row != (row + 3) % rows) {
                    expected.erase(expected.begin() + std::min(row, (row + 3) % rows));
                }
            }
            break;
        case 4:
            grid.insertRows(row, 1);
            expected.insert(expected.begin() + row, std::vector<QString>(size_t(columns)));
            break;
        case 5:
            if (rows > 0) {
                (void)grid.text({row, (column + 1) % columns}); // further along the row
            }
            break;
        }
        // The same place first: after the change it may hold another row.
        if (row < int(expected.size())) {
            ASSERT_EQ(grid.text({row, column}), expected[size_t(row)][size_t(column)]) << round;
        }
        check(round);
    }
}

// Rows' bytes lie together in large blocks: lines that grow move out, lines that shrink leave
// room behind, and once more lies unused than used the lines are copied together. A table of
// a few megabytes goes through each of these with several numbers in a row, and every cell
// must keep its text and its exact value.
TEST(GridStorage, cellsKeepTextAndValueWhileTheirBytesMove)
{
    constexpr int rows = 4000;
    const QString longText = QString(u"длинный текст "_s).repeated(20); // 540 bytes
    std::vector<QByteArray> lines;
    for (int row = 0; row < rows; ++row) {
        lines.push_back(QString(u"%1\t%2\t\tx"_s).arg(row).arg(longText).toUtf8());
    }
    Filled f(4);
    Grid &grid = f.grid;
    linerows::appendUtf8Rows(grid, views(lines));
    std::vector<int> all(rows);
    std::iota(all.begin(), all.end(), 0);
    const auto write = [&](int column, const auto &valueOf) {
        std::vector<CellValue> values;
        for (int row = 0; row < rows; ++row) {
            values.push_back(valueOf(row));
        }
        grid.setColumnValues(column, all, values);
    };
    const auto check = [&](int column, const auto &valueOf, const char *step) {
        ASSERT_EQ(grid.rowCount(), rows + 1) << step;
        for (int row = 0; row < rows; ++row) {
            const CellValue expected = valueOf(row);
            ASSERT_EQ(grid.value({row, column}), expected) << step << " row " << row;
            if (const double *number = std::get_if<double>(&expected)) {
                ASSERT_EQ(grid.text({row, column}), gridtext::numberText(*number)) << step;
            }
        }
    };
    const auto share = [](int row) {
        return CellValue(row / 7.0);
    };
    const auto price = [](int row) {
        return CellValue(row * 1.25);
    };
    const auto quantity = [](int row) {
        return CellValue(double(row % 13));
    };
    const auto even = [&](int row) {
        return row % 2 ? CellValue(u"нечётная"_s) : share(row);
    };

    write(2, price); // grows every line: all move out of the block they were read into
    write(1, share); // shrinks them in place, most of every line unused
    write(3, quantity);
    write(0, even);
    check(0, even, "after the copy together");
    check(1, share, "after the copy together");
    check(2, price, "after the copy together");
    check(3, quantity, "after the copy together");

    write(1, [&](int row) { return CellValue(longText + QString::number(row)); });
    grid.removeColumn(0); // numbers move one column to the left
    check(1, price, "after removing a column");
    check(2, quantity, "after removing a column");
    check(
        0, [&](int row) { return CellValue(longText + QString::number(row)); }, "texts");
    grid.removeRows(0, rows / 2);
    grid.setColumnCount(2);
    ASSERT_EQ(grid.rowCount(), rows / 2 + 1);
    for (int row = 0; row < rows / 2; ++row) {
        ASSERT_EQ(grid.value({row, 1}), price(row + rows / 2)) << row;
        QByteArray line;
        linerows::appendFileForm(grid, row, line);
        ASSERT_EQ(line,
                  (longText + QString::number(row + rows / 2) + u'\t'
                   + gridtext::numberText(row * 1.25 + rows / 2 * 1.25) + u'\t')
                      .toUtf8());
    }
}

// A calculation run again gives mostly the same results: a cell whose text stays is neither
// repainted nor measured, but it holds the new exact value; the cells that did change are
// announced, each as its own range.
TEST(GridStorage, aWriteThatKeepsTheTextKeepsTheValueOnly)
{
    Filled f(2);
    Grid &grid = f.grid;
    const std::vector<QByteArray> lines = {"a\t0,333333333333333", "b\t2", "c\t3", "d\t4"};
    linerows::appendUtf8Rows(grid, views(lines));
    grid.appendRow({u"e"_s, 5.0});
    QSignalSpy changed(grid.model(), &GridModel::dataChanged);
    const std::vector<int> rows = {0, 1, 2, 3, 4};
    grid.setColumnValues(1, rows, std::vector<CellValue>{1.0 / 3, 2.0, u"3"_s, 40.0, 5.0});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    EXPECT_EQ(grid.number({0, 1}), 1.0 / 3); // not 0,333333333333333 read back
    EXPECT_EQ(grid.value({2, 1}), CellValue(u"3"_s));
    EXPECT_EQ(grid.text({3, 1}), u"40"_s);

    grid.setValue({1, 1}, 2.0);
    grid.setValue({4, 1}, 5.0); // a wide row: the same value
    EXPECT_EQ(changed.size(), 1);
    grid.setValue({1, 1}, u"2,5"_s);
    EXPECT_EQ(changed.size(), 2);
}

// A long column is read and written, and a long table searched, by several threads, which
// leave what only the culture reads or writes (group separators, the exponent form, infinity)
// and wide rows to the caller's thread: the result is the same as one cell at a time.
TEST(GridStorage, aLongColumnInBlocksIsWhatItIsCellByCell)
{
    constexpr int rows = 30'000;
    const QByteArray shapes[] = {"12,5", "1 234,5", "abc", "", "-0,25", "1E+20"};
    std::vector<QByteArray> lines;
    for (int row = 0; row < rows; ++row) {
        lines.push_back(row % 7 == 6 ? QByteArray("x") : "x\t" + shapes[row % 6]);
    }
    Filled f(2);
    Grid &grid = f.grid;
    linerows::appendUtf8Rows(grid, views(lines));
    grid.setValue({5, 1}, u"a\tb"_s); // a wide row
    grid.setValue({11, 1}, 7.5);      // a number held beside the bytes
    const std::vector<std::optional<double>> numbers = grid.columnNumbers(1);
    ASSERT_EQ(int(numbers.size()), grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row) {
        ASSERT_EQ(numbers[size_t(row)], grid.number({row, 1})) << row;
    }
    EXPECT_EQ(numbers[1], 1234.5);
    EXPECT_EQ(numbers[11], 7.5);

    const double values[]
        = {0.1 + 0.2, 1e20, -std::numeric_limits<double>::infinity(), 1.0 / 3, std::nan(""), 42};
    std::vector<int> all;
    std::vector<CellValue> written;
    for (int row = 0; row < rows; ++row) {
        all.push_back(row);
        written.emplace_back(values[row % 6]);
    }
    grid.setColumnValues(0, all, written);
    for (int row = 0; row < rows; ++row) {
        ASSERT_EQ(grid.text({row, 0}), gridtext::numberText(values[row % 6])) << row;
    }
    // Found in blocks too; the wide row 5 holds 42.
    const std::vector<char> found = grid.rowsContaining(u"4"_s);
    for (int row = 0; row < rows; ++row) {
        ASSERT_EQ(bool(found[size_t(row)]), grid.model()->findInRow(row, u"4"_s) >= 0) << row;
    }
    EXPECT_TRUE(found[5]);
}

TEST(GridStorage, findSearchesTextFormsOfPresentValues)
{
    Filled f(3);
    Grid &grid = f.grid;
    const std::vector<QByteArray> lines = {"Хлеб\tмолоко", "\t\tмолоко", "x"};
    linerows::appendUtf8Rows(grid, views(lines));
    grid.appendRow({CellValue(), 378.65});
    grid.appendRow({CellValue(), CellValue(), u"a\tb"_s});
    grid.appendRow({});
    struct Case
    {
        QString term;
        std::vector<char> rows;
        int firstColumnOfRow1;
    };
    const Case cases[] = {
        {u"молоко"_s, {1, 1, 0, 0, 0, 0, 0}, 2},
        {u"Молоко"_s, {0, 0, 0, 0, 0, 0, 0}, -1}, // case-sensitive
        {u"8,6"_s, {0, 0, 0, 1, 0, 0, 0}, -1},    // the number's text form
        {u"8.6"_s, {0, 0, 0, 0, 0, 0, 0}, -1},
        {u""_s, {1, 1, 1, 1, 1, 0, 0}, 0}, // every present value, the empty text too
        {u"a\tb"_s, {0, 0, 0, 0, 1, 0, 0}, -1},
        {u"леб\tм"_s, {0, 0, 0, 0, 0, 0, 0}, -1}, // never across cells
    };
    for (const Case &c : cases) {
        EXPECT_EQ(grid.rowsContaining(c.term), c.rows) << c.term.toStdString();
        EXPECT_EQ(grid.model()->findInRow(1, c.term), c.firstColumnOfRow1) << c.term.toStdString();
    }
}

TEST(GridRows, hiddenRowsKeepTheirPositionAndNumber)
{
    Filled f(1, {{u"a"_s}, {u"b"_s}, {u"c"_s}});
    Grid &grid = f.grid;
    grid.setRowsVisible({1}, false);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text({1, 0}), u"b"_s);
    std::vector<QString> shown;
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.rowHeaderText(row), QString::number(row + 1));
        EXPECT_EQ(grid.model()->headerData(row, Qt::Vertical).toString(), QString::number(row + 1));
        EXPECT_EQ(grid.view()->isRowHidden(row), !grid.isRowVisible(row));
        if (grid.isRowVisible(row)) {
            shown.push_back(grid.rowHeaderText(row));
        }
    }
    EXPECT_EQ(shown, (std::vector<QString>{u"1"_s, u"3"_s, u"4"_s}));

    // Hidden state moves with its row.
    grid.insertRows(0, 2);
    EXPECT_FALSE(grid.isRowVisible(3));
    EXPECT_TRUE(grid.view()->isRowHidden(3));
    EXPECT_TRUE(grid.isRowVisible(1));
    grid.removeRowSet({0, 4});
    EXPECT_FALSE(grid.isRowVisible(2));
    EXPECT_TRUE(grid.view()->isRowHidden(2));
    EXPECT_EQ(grid.text({2, 0}), u"b"_s);
    EXPECT_EQ(grid.rowHeaderText(2), u"3"_s);

    grid.showAllRows();
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_TRUE(grid.isRowVisible(row));
        EXPECT_FALSE(grid.view()->isRowHidden(row));
    }
}

TEST(GridRows, manyRowsHideAndShowInOneCall)
{
    Filled f(1);
    Grid &grid = f.grid;
    grid.appendTextRows(std::vector<std::vector<QString>>(500, {u"x"_s}));
    std::vector<int> odd;
    for (int row = 1; row < grid.rowCount(); row += 2) {
        odd.push_back(row);
    }
    grid.setRowsVisible(odd, false);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_EQ(grid.model()->hiddenRows(), odd);
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.view()->isRowHidden(row), row % 2 == 1);
    }
    grid.showAllRows();
    EXPECT_TRUE(grid.model()->hiddenRows().empty());
}

TEST(GridRows, removalGoesByContiguousRunsFromTheBottomUp)
{
    Filled f(1);
    Grid &grid = f.grid;
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < 12; ++row) {
        rows.push_back({QString::number(row)});
    }
    grid.appendTextRows(rows);
    grid.setRowSelected(5, true);
    grid.setRowSelected(8, true);
    grid.setRowsVisible({6}, false);
    QSignalSpy removing(grid.model(), &GridModel::rowsAboutToBeRemoved);
    grid.removeRowSet({10, 2, 3, 1, 7, 12, 9, 3});

    ASSERT_EQ(removing.size(), 3);
    const std::pair<int, int> runs[] = {{9, 10}, {7, 7}, {1, 3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(removing[i][1].toInt(), runs[i].first);
        EXPECT_EQ(removing[i][2].toInt(), runs[i].second);
    }
    EXPECT_EQ(f.column(0),
              (std::vector<QString>{u"0"_s, u"4"_s, u"5"_s, u"6"_s, u"8"_s, u"11"_s, QString()}));
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{4, 2}));
    EXPECT_FALSE(grid.isRowVisible(3));
    EXPECT_TRUE(grid.view()->isRowHidden(3));
}

// Many runs take another way past Qt's header; the rows' state must come out the same.
TEST(GridRows, manyScatteredRunsKeepEveryRowsState)
{
    Filled f(2);
    Grid &grid = f.grid;
    grid.setDefaultCellStyle({.wrap = true});
    grid.setAutoRowHeights(true);
    const QString tall = u"одно два три четыре пять шесть семь восемь девять десять"_s;
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < 90; ++row) {
        rows.push_back({QString::number(row), row % 10 == 1 ? tall : QString()});
    }
    grid.appendTextRows(rows);
    std::vector<int> removed;
    for (int row = 0; row < 90; row += 3) {
        removed.push_back(row); // 30 runs of one row
    }
    for (const int row : {4, 7, 31}) {
        grid.setRowsVisible({row}, false);
    }
    grid.setCurrentCell(CellRef{9, 1});
    grid.setRowSelected(10, true);
    grid.setRowSelected(5, true);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.view()->verticalScrollBar()->setValue(5);
    ASSERT_EQ(grid.text({grid.view()->rowAt(0), 0}), u"6"_s); // row 4 is hidden
    const int tallHeight = grid.rowHeight(1);
    ASSERT_GT(tallHeight, 24);

    QSignalSpy removing(grid.model(), &GridModel::rowsAboutToBeRemoved);
    grid.removeRowSet(removed);
    EXPECT_EQ(removing.size(), 30);

    ASSERT_EQ(grid.rowCount(), 61);
    for (int row = 0; row < 60; ++row) {
        const int was = row / 2 * 3 + row % 2 + 1; // the rows that stayed, in order
        EXPECT_EQ(grid.text({row, 0}), QString::number(was));
        const bool hidden = was == 4 || was == 7 || was == 31;
        EXPECT_EQ(grid.isRowVisible(row), !hidden) << was;
        EXPECT_EQ(grid.view()->isRowHidden(row), hidden) << was;
        if (!hidden) {
            EXPECT_EQ(grid.rowHeight(row), was % 10 == 1 ? tallHeight : 24) << was;
        }
    }
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{3, 6})); // rows 5 and 10 as they were
    EXPECT_EQ(*grid.currentCell(), (CellRef{6, 1}));          // row 10 moved up into 9's place
    QCoreApplication::processEvents();
    // 6 went; 7, which moved up into its place, is hidden: 8 shows at the top.
    EXPECT_EQ(grid.text({grid.view()->rowAt(0), 0}), u"8"_s);
    grid.showAllRows();
    EXPECT_EQ(grid.rowHeight(20), tallHeight); // row 31: hidden during the removal
}

TEST(GridRows, deleteKeyRemovesTheWholeSelectedRows)
{
    Filled f(1, {{u"a"_s}, {u"b"_s}, {u"c"_s}});
    Grid &grid = f.grid;
    grid.setRowSelected(1, true);
    grid.setRowSelected(3, true); // the row for new entries stays
    testing_support::pressKey(grid.view(), Qt::Key_Delete);
    EXPECT_EQ(f.column(0), (std::vector<QString>{u"a"_s, u"c"_s, QString()}));
}

TEST(GridRows, currentCellPassesToTheRowMovingUp)
{
    Filled f(2, {{u"a"_s}, {u"b"_s}, {u"c"_s}});
    Grid &grid = f.grid;
    grid.setCurrentCell(CellRef{1, 1});
    grid.removeRow(1);
    ASSERT_TRUE(grid.currentCell());
    EXPECT_EQ(*grid.currentCell(), (CellRef{1, 1}));
    EXPECT_EQ(grid.text({1, 0}), u"c"_s);
}

} // namespace
