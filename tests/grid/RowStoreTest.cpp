// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The row store against a plain table of values, step by step over a fixed seed: rows come in
// every way the store takes them (values, texts, UTF-8 lines, scanned lines, a reading, empty
// rows) at any place, rows go in ranges and scattered sets, cells and columns are written,
// columns come and go, tags and own styles are set, and values that a line cannot hold make
// rows wide. After every step every cell reads as the plain table says (value, text form,
// number, tag, style, its bytes), reads at random go first so that a cursor left over from the
// step is used, and now and then the walks over whole columns and rows, the search and the
// file form are checked too. Long texts written and overwritten make the store copy its lines
// together, which is counted.

#include "toolkit/grid/RowStore.h"
#include "toolkit/Culture.h"
#include "toolkit/grid/GridText.h"
#include "toolkit/grid/LineRows.h"

#include <gtest/gtest.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

struct PlainRow
{
    std::vector<CellValue> values;
    std::vector<QString> tags;
    std::vector<CellStyle> styles;
};

struct PlainTable
{
    int columns = 0;
    std::vector<PlainRow> rows;

    PlainRow row(std::vector<CellValue> values = {}) const
    {
        values.resize(size_t(columns));
        return {std::move(values), std::vector<QString>(size_t(columns)),
                std::vector<CellStyle>(size_t(columns))};
    }
    void setColumnCount(int count)
    {
        columns = count;
        for (PlainRow &r : rows) {
            r.values.resize(size_t(count));
            r.tags.resize(size_t(count));
            r.styles.resize(size_t(count));
        }
    }
};

// The culture's answers, kept: the table's texts and numbers come back step after step.
QString textOf(const CellValue &value)
{
    if (const QString *text = std::get_if<QString>(&value)) {
        return *text;
    }
    if (const double *number = std::get_if<double>(&value)) {
        static std::map<std::pair<double, bool>, QString> known;
        const auto key = std::pair(*number, std::signbit(*number));
        auto found = known.find(key);
        if (found == known.end()) {
            found = known.emplace(key, Culture::current().format(*number)).first;
        }
        return found->second;
    }
    return {};
}

std::optional<double> numberOf(const CellValue &value)
{
    if (const QString *text = std::get_if<QString>(&value)) {
        static QHash<QString, std::optional<double>> known;
        auto found = known.constFind(*text);
        if (found == known.constEnd()) {
            found = known.insert(*text, Culture::current().parse(*text));
        }
        return *found;
    }
    if (const double *number = std::get_if<double>(&value)) {
        return *number;
    }
    return 0.0;
}

// A file form written the plain way: each cell's text form, tabs and line breaks as one blank.
QByteArray fileFormOf(const PlainRow &row)
{
    QByteArray out;
    for (const CellValue &value : row.values) {
        QString text = textOf(value);
        text.replace(u"\r\n"_s, u" "_s).replace(u'\r', u' ').replace(u'\n', u' ');
        text.replace(u'\t', u' ');
        out += text.toUtf8() + '\t';
    }
    return out;
}

class Values
{
public:
    explicit Values(unsigned seed)
        : random(seed)
    { }

    int below(int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // A text a line can hold: Latin and Cyrillic words, numbers as texts, empty ones.
    QString plainText()
    {
        static const QString words[] = {u"молоко"_s, u"хлеб"_s,  u"378,65"_s, u"a"_s,   u"Ёлка"_s,
                                        u"-425"_s,   u"1 000"_s, u"0,5"_s,    u"WWW"_s, u""_s};
        QString text = words[below(int(std::size(words)))];
        if (chance(30)) {
            text += QString::number(below(1000));
        }
        if (chance(5)) {
            text = text.repeated(below(40) + 2);
        }
        return text;
    }
    // Any text: now and then one a line cannot hold.
    QString text()
    {
        QString text = plainText();
        switch (below(16)) {
        case 0:
            return text + u'\t' + plainText();
        case 1:
            return text + u'\n' + plainText();
        case 2:
            return text + u"\r\n"_s;
        case 3:
            return text + QChar(0xD800); // a lone surrogate
        default:
            return text;
        }
    }
    double number()
    {
        static const double numbers[]
            = {0, -0.0, 1, -425, 378.65, 0.1 + 0.2, 1e15, 1e-5, 123456789.125, -3.5e-7, 1e300, 42};
        return numbers[below(int(std::size(numbers)))];
    }
    CellValue value()
    {
        switch (below(5)) {
        case 0:
            return {};
        case 1:
            return number();
        default:
            return text();
        }
    }

    std::mt19937 random;
};

// A UTF-8 line of pieces, and the values it reads as; `breaks` lets a piece hold a line break,
// `invalid` broken UTF-8.
struct Line
{
    QByteArray bytes;
    std::vector<CellValue> values;
    bool valid = true;
};

Line makeLine(Values &values, int pieces, bool breaks, bool invalid)
{
    Line line;
    for (int i = 0; i < pieces; ++i) {
        QByteArray piece = values.plainText().toUtf8();
        if (breaks && values.chance(10)) {
            piece += values.chance(50) ? "\n" : "\r";
        }
        if (invalid && values.chance(15)) {
            piece.insert(values.below(int(piece.size()) + 1), values.chance(50) ? "\xFF" : "\xD0");
            line.valid = false;
        }
        line.bytes += (i ? "\t" : "") + piece;
        line.values.emplace_back(gridtext::decodeUtf8(piece));
    }
    return line;
}

std::string at(int step, int row, int column)
{
    return "step " + std::to_string(step) + ", row " + std::to_string(row) + ", column "
        + std::to_string(column);
}

void expectCell(const RowStore &store, const PlainTable &table, int row, int column, int step,
                const char *note = "")
{
    const auto where = [&] {
        return at(step, row, column) + note;
    };
    const PlainRow &plain = table.rows[size_t(row)];
    const CellValue &value = plain.values[size_t(column)];
    const CellRef cell{row, column};
    ASSERT_EQ(store.value(cell), value) << where();
    const QString text = store.text(cell);
    ASSERT_TRUE(text == textOf(value)) << where() << ": " << text.toStdString();
    ASSERT_EQ(store.number(cell), numberOf(value)) << where();
    ASSERT_EQ(store.hasValue(cell), !std::holds_alternative<std::monostate>(value)) << where();
    ASSERT_EQ(store.tag(cell), plain.tags[size_t(column)]) << where();
    ASSERT_EQ(store.ownStyle(cell), plain.styles[size_t(column)]) << where();
    if (const std::optional<QByteArrayView> bytes = store.narrowCell(cell)) {
        ASSERT_TRUE(gridtext::decodeUtf8(*bytes) == textOf(value)) << where() << " (bytes)";
    }
}

void expectTable(const RowStore &store, const PlainTable &table, Values &values, int step)
{
    ASSERT_EQ(store.rowCount(), int(table.rows.size())) << "step " << step;
    ASSERT_EQ(store.columnCount(), table.columns) << "step " << step;
    if (table.columns == 0) {
        return;
    }
    // At random first: a cursor the step left behind is then used before anything resets it.
    for (int i = 0; i < 6 && !table.rows.empty(); ++i) {
        const int row = values.below(int(table.rows.size()));
        const int column = values.below(table.columns);
        expectCell(store, table, row, column, step, " (at random)");
    }
    for (int row = 0; row < int(table.rows.size()); ++row) {
        for (int column = 0; column < table.columns; ++column) {
            expectCell(store, table, row, column, step);
        }
        const PlainRow &plain = table.rows[size_t(row)];
        ASSERT_EQ(store.rowHasOwnStyles(row),
                  std::any_of(plain.styles.begin(), plain.styles.end(),
                              [](const CellStyle &style) { return style != CellStyle(); }))
            << at(step, row, -1);
    }
}

// Scattered rows as ascending runs.
RowRuns runsOf(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    RowRuns runs;
    for (const int row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row) {
            ++runs.back().second;
        } else {
            runs.emplace_back(row, 1);
        }
    }
    return runs;
}

// The walks over whole columns and rows, the search and the file form.
void expectWalks(const RowStore &store, const PlainTable &table, Values &values, int step)
{
    const int rows = int(table.rows.size());
    for (int column = 0; column < table.columns; ++column) {
        const std::vector<std::optional<double>> numbers = store.columnNumbers(column);
        ASSERT_EQ(int(numbers.size()), rows);
        for (int row = 0; row < rows; ++row) {
            ASSERT_EQ(numbers[size_t(row)],
                      numberOf(table.rows[size_t(row)].values[size_t(column)]))
                << at(step, row, column) << " (column numbers)";
        }
    }
    if (rows > 0 && table.columns > 0) {
        std::vector<int> picked;
        for (int i = values.below(12); i >= 0; --i) {
            picked.push_back(values.below(rows));
        }
        const int left = values.below(table.columns);
        const int right = left + values.below(table.columns - left);
        std::vector<double> out(picked.size() * size_t(right - left + 1));
        store.rowNumbers(picked, left, right, out);
        size_t i = 0;
        for (const int row : picked) {
            for (int column = right; column >= left; --column, ++i) {
                ASSERT_EQ(out[i],
                          numberOf(table.rows[size_t(row)].values[size_t(column)]).value_or(0.0))
                    << at(step, row, column) << " (row numbers)";
            }
        }
    }
    static const QString terms[]
        = {u"лок"_s, u"1"_s, u"Ёлка"_s, u""_s, u"a\tb"_s, u"5"_s, u"WWWWWW"_s};
    const QString &term = terms[values.below(int(std::size(terms)))];
    const std::vector<char> found = store.rowsContaining(term);
    ASSERT_EQ(int(found.size()), rows);
    for (int row = 0; row < rows; ++row) {
        int first = -1;
        const PlainRow &plain = table.rows[size_t(row)];
        for (int column = 0; column < table.columns && first < 0; ++column) {
            const CellValue &value = plain.values[size_t(column)];
            if (!std::holds_alternative<std::monostate>(value) && textOf(value).contains(term)) {
                first = column;
            }
        }
        ASSERT_EQ(store.findInRow(row, term), first)
            << at(step, row, -1) << " (find " << term.toStdString() << ")";
        ASSERT_EQ(bool(found[size_t(row)]), first >= 0)
            << at(step, row, -1) << " (rows containing " << term.toStdString() << ")";
        QByteArray form;
        store.appendFileForm(row, form);
        ASSERT_EQ(form.toStdString(), fileFormOf(plain).toStdString()) << at(step, row, -1);
    }
    // What the model's readers see while a removal of several runs is being announced: the rows
    // outside the runs, in order.
    if (rows > 0) {
        std::vector<int> picked;
        for (int i = values.below(6); i >= 0; --i) {
            picked.push_back(values.below(rows));
        }
        const RowRuns runs = runsOf(picked);
        const RowStore::SharedRows skipping = store.shared(runs);
        int shown = 0;
        for (int row = 0; row < rows; ++row) {
            if (std::any_of(runs.begin(), runs.end(), [row](const auto &run) {
                    return row >= run.first && row < run.first + run.second;
                })) {
                continue;
            }
            ASSERT_EQ(skipping.narrowLine(shown), store.narrowLine(row)) << at(step, row, -1);
            for (int column = 0; column < table.columns; ++column) {
                ASSERT_EQ(skipping.narrowCell({shown, column}), store.narrowCell({row, column}))
                    << at(step, row, column) << " (skipping runs)";
            }
            ++shown;
        }
        ASSERT_EQ(skipping.rowCount(), shown);
    }
    const RowStore::SharedRows shared = store.shared();
    ASSERT_EQ(shared.rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        ASSERT_EQ(shared.narrowLine(row).has_value(), !shared.isWide(row));
        ASSERT_EQ(shared.hasOwnStyles(row), store.rowHasOwnStyles(row));
        for (int column = 0; column < table.columns; ++column) {
            ASSERT_EQ(shared.narrowCell({row, column}), store.narrowCell({row, column}));
        }
    }
}

// The columns the rows need, then the rows at `at`, as the model does it.
void insert(RowStore &store, PlainTable &table, RowStore::NewRows made, int at,
            const std::vector<std::vector<CellValue>> &plain)
{
    ASSERT_EQ(made.size(), qsizetype(plain.size()));
    const int needed = made.columnsNeeded();
    if (needed > table.columns) {
        store.setColumnCount(needed);
        table.setColumnCount(needed);
    }
    store.insertRows(at, std::move(made));
    std::vector<PlainRow> rows;
    for (const auto &values : plain) {
        rows.push_back(table.row(values));
    }
    table.rows.insert(table.rows.begin() + at, rows.begin(), rows.end());
}

} // namespace

TEST(RowStore, randomChangesKeepTheValuesOfAPlainTable)
{
    RowStore store;
    PlainTable table;
    Values values(2026);
    int copies = 0; // steps after which the lines were copied together
    int wideRows = 0;
    for (int step = 0; step < 3000; ++step) {
        const int rows = int(table.rows.size());
        // A line the step does not touch moves only when the lines are copied together.
        const char *watched = nullptr;
        int rewritten = -1; // the row whose line a step moves by itself
        CellRef hugeCell;
        int watchedRow = -1;
        for (int row = 0; row < rows && !watched; ++row) {
            if (const std::optional<QByteArrayView> line = store.narrowLine(row);
                line && !line->isEmpty()) {
                watched = line->data();
                watchedRow = row;
            }
        }
        // The cursor is left on a cell, to be read on from after the step.
        CellRef probe;
        if (rows > 0 && table.columns > 0) {
            probe = {values.below(rows), values.below(table.columns)};
            (void)store.text(probe);
        }
        // A long table loses rows more often; the long texts come now and then.
        const int op = step % 50 == 17 ? 15
            : step % 100 == 41         ? 16
                                       : values.below(rows > 60 ? 20 : 15) + (rows > 60 ? 2 : 0);
        const int place = values.below(rows + 1);
        if (op == 0) { // one row of values, fewer or more than the columns
            std::vector<CellValue> row;
            for (int i = values.below(std::min(table.columns, 8) + 3); i > 0; --i) {
                row.push_back(values.value());
            }
            insert(store, table, store.valueRow(row), place, {row});
        } else if (op == 1) { // rows of texts
            std::vector<std::vector<QString>> texts;
            std::vector<std::vector<CellValue>> plain;
            for (int i = values.below(6); i >= 0; --i) {
                std::vector<QString> &row = texts.emplace_back();
                for (int c = values.below(std::min(table.columns, 8) + 2); c > 0; --c) {
                    row.push_back(values.text());
                }
                plain.emplace_back(row.begin(), row.end());
            }
            insert(store, table, store.textRows(texts), place, plain);
        } else if (op == 2 || op == 3) { // UTF-8 lines, scanned lines
            std::vector<Line> lines;
            for (int i = values.below(8); i >= 0; --i) {
                lines.push_back(makeLine(values, 1 + values.below(std::min(table.columns, 8) + 2),
                                         op == 2, values.chance(40)));
            }
            std::vector<std::vector<CellValue>> plain;
            for (const Line &line : lines) {
                plain.push_back(line.values);
            }
            if (op == 2) {
                const bool allValid = std::all_of(lines.begin(), lines.end(), [](const Line &l) {
                    return l.valid && !l.bytes.contains('\n') && !l.bytes.contains('\r');
                });
                std::vector<QByteArrayView> views;
                for (const Line &line : lines) {
                    views.push_back(line.bytes);
                }
                insert(store, table,
                       store.utf8Rows(views,
                                      allValid && values.chance(50) ? linerows::Utf8::Valid
                                                                    : linerows::Utf8::Unchecked),
                       place, plain);
            } else {
                std::vector<linerows::ScannedLine> scanned;
                for (const Line &line : lines) {
                    scanned.push_back({line.bytes, int(line.bytes.count('\t')) + 1,
                                       line.valid && values.chance(70)});
                }
                insert(store, table, store.scannedRows(scanned), place, plain);
            }
        } else if (op == 4) { // a reading, committed or dropped
            std::vector<Line> lines;
            QByteArray text;
            std::vector<std::pair<qsizetype, Line>> cut;
            for (int i = values.below(8); i >= 0; --i) {
                Line line = makeLine(values, 1 + values.below(std::min(table.columns, 8) + 2),
                                     false, values.chance(40));
                cut.emplace_back(text.size(), line);
                text += line.bytes + (values.chance(50) ? "\n" : "\t");
            }
            if (values.chance(30)) {
                text += "a line that is no row";
            }
            RowStore::ReadingHandle reading
                = store.startReading(text.size(), qsizetype(cut.size()) + values.below(4));
            std::memcpy(RowStore::readingText(*reading), text.constData(), size_t(text.size()));
            std::vector<std::vector<CellValue>> plain;
            for (const auto &[begin, line] : cut) {
                store.readRow(*reading, begin, qint32(line.bytes.size()),
                              int(line.bytes.count('\t')) + 1, line.valid && values.chance(70));
                plain.push_back(line.values);
            }
            if (values.chance(85)) {
                insert(store, table, store.commitReading(*reading), place, plain);
            }
        } else if (op == 5) {
            const int count = values.below(4);
            store.insertEmptyRows(place, count);
            table.rows.insert(table.rows.begin() + place, size_t(count), table.row());
        } else if (op == 6 || op >= 17) { // a range, or scattered rows
            if (rows > 0) {
                RowRuns runs;
                if (op == 6) {
                    const int first = values.below(rows);
                    runs = {{first, 1 + values.below(std::min(rows - first, 10))}};
                } else {
                    std::vector<int> picked;
                    for (int i = values.below(12); i >= 0; --i) {
                        picked.push_back(values.below(rows));
                    }
                    runs = runsOf(picked);
                }
                store.removeRuns(runs);
                std::vector<PlainRow> kept;
                for (int row = 0; row < rows; ++row) {
                    if (std::none_of(runs.begin(), runs.end(), [row](const auto &run) {
                            return row >= run.first && row < run.first + run.second;
                        })) {
                        kept.push_back(table.rows[size_t(row)]);
                    }
                }
                table.rows = kept;
            }
        } else if ((op >= 7 && op <= 9) && rows > 0 && table.columns > 0) { // one cell
            const CellRef cell{values.below(rows), values.below(table.columns)};
            const CellValue value = values.value();
            CellValue &plain = table.rows[size_t(cell.row)].values[size_t(cell.column)];
            const QString before = textOf(plain);
            const bool changed = store.setValue(cell, value);
            plain = value;
            if (textOf(value) != before) {
                ASSERT_TRUE(changed) << at(step, cell.row, cell.column) << " (a changed text)";
            }
        } else if (op == 10 && rows > 0 && table.columns > 0) { // a column, rows in any order
            const int column = values.below(table.columns);
            std::vector<int> picked;
            std::vector<CellValue> written;
            for (int i = values.below(20); i >= 0; --i) {
                picked.push_back(values.below(rows));
                written.push_back(values.chance(60) ? CellValue(values.number()) : values.value());
            }
            std::vector<QString> before;
            for (PlainRow &row : table.rows) {
                before.push_back(textOf(row.values[size_t(column)]));
            }
            const std::vector<int> changed = store.setColumnValues(column, picked, written);
            for (size_t i = 0; i < picked.size(); ++i) { // the last write wins
                table.rows[size_t(picked[i])].values[size_t(column)] = written[i];
            }
            for (int row = 0; row < rows; ++row) {
                if (textOf(table.rows[size_t(row)].values[size_t(column)]) != before[size_t(row)]) {
                    ASSERT_NE(std::find(changed.begin(), changed.end(), row), changed.end())
                        << at(step, row, column) << " (a changed text in a column write)";
                }
            }
        } else if (op == 11) { // more or fewer columns
            const int count
                = std::max(0, table.columns + values.below(5) - (table.columns > 8 ? 3 : 2));
            store.setColumnCount(count);
            table.setColumnCount(count);
        } else if (op == 12 && table.columns > 0) {
            const int column = values.below(table.columns);
            store.removeColumn(column);
            for (PlainRow &row : table.rows) {
                row.values.erase(row.values.begin() + column);
                row.tags.erase(row.tags.begin() + column);
                row.styles.erase(row.styles.begin() + column);
            }
            --table.columns;
        } else if (op == 13 && rows > 0 && table.columns > 0) { // a tag or an own style
            const CellRef cell{values.below(rows), values.below(table.columns)};
            if (values.chance(50)) {
                const QString tag = values.chance(80) ? values.plainText() : QString();
                store.setTag(cell, tag);
                table.rows[size_t(cell.row)].tags[size_t(cell.column)] = tag;
            } else {
                CellStyle style;
                if (values.chance(70)) {
                    style.back = QColor::fromRgb(values.random());
                }
                store.setOwnStyle(cell, style);
                table.rows[size_t(cell.row)].styles[size_t(cell.column)] = style;
            }
        } else if (op == 14 && rows > 0) {
            const int row = values.below(rows);
            store.clearRow(row);
            table.rows[size_t(row)] = table.row();
        } else if (op == 15 && rows > 0 && table.columns > 0) {
            // A long text written over a short one again and again leaves most of the blocks
            // unused.
            static const QString longText = u"длинный текст "_s.repeated(5000);
            CellRef cell{values.below(rows), values.below(table.columns)};
            for (int i = 0; i < rows; ++i) { // a text in a line, if there is one
                const CellRef next{(cell.row + i) % rows, cell.column};
                if (store.narrowLine(next.row) && store.hasValue(next)) {
                    cell = next;
                    break;
                }
            }
            rewritten = cell.row;
            for (int i = 0; i < 10; ++i) {
                store.setValue(cell, longText);
                store.setValue(cell, values.plainText());
            }
            const CellValue value = values.value();
            store.setValue(cell, value);
            table.rows[size_t(cell.row)].values[size_t(cell.column)] = value;
        } else if (op == 16 && rows > 0 && table.columns > 0) {
            // A cell too long for the cursor to walk past, left of short ones; for this step.
            hugeCell = {values.below(rows), 0};
            const CellValue value = u"x"_s.repeated(70'000 + values.below(1000));
            store.setValue(hugeCell, value);
            table.rows[size_t(hugeCell.row)].values[0] = value;
        }
        // Read on from where the cursor was: a cursor the step should have forgotten is used.
        if (probe.row >= 0 && probe.row < int(table.rows.size())) {
            for (int column = probe.column; column < table.columns; ++column) {
                ASSERT_NO_FATAL_FAILURE(
                    expectCell(store, table, probe.row, column, step, " (after the cursor)"));
            }
        }
        ASSERT_NO_FATAL_FAILURE(expectTable(store, table, values, step));
        if (step % 25 == 0 || op == 16) {
            ASSERT_NO_FATAL_FAILURE(expectWalks(store, table, values, step));
        }
        if (op == 16 && hugeCell.row >= 0) {
            store.setValue(hugeCell, {});
            table.rows[size_t(hugeCell.row)].values[0] = {};
            hugeCell = {};
        }
        if (watched && watchedRow < store.rowCount()) {
            const std::optional<QByteArrayView> line = store.narrowLine(watchedRow);
            copies += op == 15 && watchedRow != rewritten && line && line->data() != watched;
        }
        for (int row = 0; row < store.rowCount(); ++row) {
            wideRows += !store.narrowLine(row).has_value();
        }
    }
    EXPECT_GE(copies, 3);   // the lines were copied together now and then
    EXPECT_GT(wideRows, 0); // and rows were wide
}

// Whether a line can hold a text, block by block, as its plain twin says: each character that
// decides (a tab, a line break, a lone or paired surrogate) and its near misses, at every place
// 0-63 of texts up to 100 characters long, so that it falls in a block and in the rest.
TEST(RowStore, lineCanHoldAgreesWithItsPlainTwin)
{
    const std::vector<QString> deciding = {u"\t"_s,
                                           u"\n"_s,
                                           u"\r"_s,
                                           QString(QChar(0xD800)),
                                           QString(QChar(0xDBFF)),
                                           QString(QChar(0xDC00)),
                                           QString(QChar(0xDFFF)),
                                           QString::fromUcs4(U"\U0001F600"),
                                           QString(QChar(0x08)),
                                           QString(QChar(0x0B)),
                                           QString(QChar(0x0C)),
                                           QString(QChar(0x0E)),
                                           QString(QChar(0xD7FF)),
                                           QString(QChar(0xE000)),
                                           QString(QChar(0x2028)),
                                           QString(QChar(0x0109)),
                                           QString(QChar(0x0D09)),
                                           u"ё"_s};
    for (const QString &mark : deciding) {
        for (int length = 0; length <= 100; ++length) {
            for (int at = 0; at <= std::min(length, 63); ++at) {
                QString text = u"x"_s.repeated(length);
                text.insert(at, mark);
                ASSERT_EQ(gridtext::lineCanHold(text), gridtext::lineCanHoldPlain(text))
                    << "U+" << std::hex << int(mark.front().unicode()) << " at " << std::dec << at
                    << " of " << length;
            }
        }
    }
    Values values(63);
    for (int i = 0; i < 2000; ++i) {
        const QString text = values.text().repeated(1 + values.below(8));
        ASSERT_EQ(gridtext::lineCanHold(text), gridtext::lineCanHoldPlain(text)) << i;
    }
}
