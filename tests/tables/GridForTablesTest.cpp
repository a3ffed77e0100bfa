// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// What the table commands need of the grid beyond its contract tests: many cells of a column
// written at once, and row heights of wrapped text that agree with Qt's own layout whether the
// grid counts the lines itself or lays the text out.

#include "toolkit/grid/Grid.h"

#include <QFontMetrics>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::CellValue;

TEST(GridForTables, ColumnValuesAreWrittenAtOnce)
{
    toolkit::Grid grid;
    grid.setColumnCount(3);
    for (int row = 0; row < 6; ++row) {
        grid.appendRow({u"r%1"_s.arg(row), u"x"_s});
    }
    QSignalSpy changes(grid.view()->model(), &QAbstractItemModel::dataChanged);
    const std::vector<int> rows{4, 0, 1, 2};
    const std::vector<CellValue> values{1.5, u"a"_s, QString(), std::monostate()};
    grid.setColumnValues(2, rows, values);
    EXPECT_EQ(grid.value({4, 2}), CellValue(1.5));
    EXPECT_EQ(grid.value({0, 2}), CellValue(u"a"_s));
    EXPECT_EQ(grid.value({1, 2}), CellValue(QString()));
    EXPECT_FALSE(grid.hasValue({2, 2}));
    EXPECT_EQ(grid.value({0, 0}), CellValue(u"r0"_s)); // the rest of the row stays
    EXPECT_EQ(changes.count(), 2);                     // rows 0 to 2, and row 4
    EXPECT_EQ(grid.rowCount(), 7);

    // Nothing changes when one row is wrong.
    const std::vector<int> bad{3, 6};
    const std::vector<CellValue> two{u"b"_s, u"c"_s};
    EXPECT_THROW(grid.setColumnValues(1, bad, two), toolkit::GridError);
    EXPECT_EQ(grid.value({3, 1}), CellValue(u"x"_s));
    EXPECT_EQ(grid.rowCount(), 7);
    const std::vector<int> one{3};
    EXPECT_THROW(grid.setColumnValues(1, one, two), toolkit::GridError);
}

TEST(GridForTables, WrappedRowHeightsAgreeWithTheLayout)
{
    const char *words[]
        = {"молоко", "хлеб", "Щукин", "конфеты", "ЭКСПРЕСС", "подъезд",       "съёмка",
           "378,65", "a",    "1E+15", "Ёлка",    "30%",      "объявление",    "Жуков",
           "-425",   "WWW",  "i",     "по",      "акции",    "электричество", "ЭКСПРЕССЭКСПРЕСС",
           "я\nты"}; // a line break: a cell that fits the width still takes two lines
    toolkit::Grid grid;
    QFont font(u"Times New Roman"_s);
    font.setPointSizeF(11.89565);
    font.setBold(true);
    grid.setDefaultCellStyle(
        {Qt::white, Qt::black, font, {}, {}, Qt::AlignLeft | Qt::AlignVCenter, true});
    grid.setAutoRowHeights(true);
    for (const int width : {60, 100, 173}) {
        grid.appendColumn({{}, {}, width, 6, {}, {}, 0});
    }
    grid.resize(600, 400);
    grid.show();

    QRandomGenerator random(19);
    // A few bytes of the widest letters already wrap in the narrow column: no cell is taken to
    // fit by its byte count alone.
    std::vector<QString> texts = {u"WW WW"_s, u"W WW"_s,  u"WW W"_s,  u"i WWW"_s,
                                  u"WWW i"_s, u"Щ Щ Щ"_s, u"ЩЩ ЩЩ"_s, u"W W W"_s};
    for (int row = 0; row < 300; ++row) {
        QStringList phrase;
        const int count = 1 + int(random.bounded(6));
        for (int i = 0; i < count; ++i) {
            phrase.append(QString::fromUtf8(words[random.bounded(int(std::size(words)))]));
        }
        texts.push_back(phrase.join(u' '));
    }
    for (const QString &text : texts) {
        grid.appendRow({text, text, text});
    }
    const QFontMetrics metrics(font);
    for (int row = 0; row < int(texts.size()); ++row) {
        int expected = std::max(grid.rowTemplateHeight(), metrics.height() + 4);
        for (int column = 0; column < 3; ++column) {
            const int available = grid.columnWidth(column) - 7; // the cell's text rectangle
            const QRect bounds = metrics.boundingRect(
                QRect(0, 0, available, 1 << 20),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texts[size_t(row)]);
            expected = std::max(expected, bounds.height() + 4);
        }
        ASSERT_EQ(grid.rowHeight(row), expected) << texts[size_t(row)].toStdString();
    }
}

TEST(GridForTables, ColumnValuesMeasureTheRowsWhoseCellsWrap)
{
    toolkit::Grid grid;
    grid.setDefaultCellStyle({Qt::white, Qt::black, {}, {}, {}, {}, true});
    grid.setAutoRowHeights(true);
    grid.appendColumn({{}, {}, 80, 6, {}, {}, 0});
    grid.appendColumn({{}, {}, 80, 6, {}, {}, 0});
    grid.show();
    const QString longText = u"один два три четыре пять шесть семь восемь"_s;
    grid.appendRow({u"a"_s, longText});
    grid.appendRow({u"b"_s, u"c"_s});
    grid.appendRow({u"d"_s, u"e"_s});
    const int oneLine = grid.rowHeight(1);
    ASSERT_GT(grid.rowHeight(0), oneLine);

    const std::vector<int> rows{0, 1, 2};
    const std::vector<CellValue> values{757.3, longText, 1.0};
    grid.setColumnValues(1, rows, values);
    EXPECT_EQ(grid.rowHeight(0), oneLine); // the wrapped text went
    EXPECT_GT(grid.rowHeight(1), oneLine); // it came
    EXPECT_EQ(grid.rowHeight(2), oneLine);
}
