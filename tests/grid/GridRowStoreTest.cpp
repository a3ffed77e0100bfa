// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The grid's rows against a plain table of texts: random appends in runs (one row, many texts,
// file lines), insertions, removals of ranges and of scattered rows, edits and reads over a
// fixed seed. A removal of scattered rows is announced one run at a time, and whoever reads
// the table at each announcement (the view, a screen reader) must see it as it stands then.

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/LineRows.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 4;

// The texts of every row, the row for new entries (all empty) last.
using Table = std::vector<std::vector<QString>>;

std::vector<QString> emptyRow()
{
    return std::vector<QString>(columns);
}

class Texts
{
public:
    explicit Texts(unsigned seed)
        : random(seed)
    { }

    // Short and long, Latin and Cyrillic, now and then empty or with a tab or a line break.
    QString next(bool plain = false)
    {
        static const QString words[] = {u"молоко"_s, u"хлеб"_s, u"378,65"_s, u"a"_s,
                                        u"Ёлка"_s,   u"WWW"_s,  u"-425"_s,   u"подъезд"_s};
        const unsigned kind = random() % 12;
        if (kind == 0) {
            return {};
        }
        QString text = words[random() % std::size(words)];
        if (kind == 1) {
            text = text.repeated(int(random() % 30) + 2);
        } else if (kind == 2 && !plain) {
            text += random() % 2 ? u'\t' : u'\n';
            text += words[random() % std::size(words)];
        }
        return text + QString::number(counter++);
    }

    std::mt19937 random;
    int counter = 0;
};

std::string where(int step, int row, int column)
{
    return "step " + std::to_string(step) + ", row " + std::to_string(row) + ", column "
        + std::to_string(column);
}

// Every cell of the view's model is the table's.
void expectModelShows(const QAbstractItemModel &model, const Table &table, const std::string &when)
{
    ASSERT_EQ(model.rowCount(), int(table.size())) << when;
    for (int row = 0; row < int(table.size()); ++row) {
        for (int column = 0; column < columns; ++column) {
            ASSERT_EQ(model.data(model.index(row, column)).toString().toStdString(),
                      table[size_t(row)][size_t(column)].toStdString())
                << when << ", row " << row << ", column " << column;
        }
    }
}

} // namespace

TEST(GridRowStore, randomChangesKeepTheRowsOfAPlainTable)
{
    Grid grid;
    grid.setColumnCount(columns);
    grid.resize(400, 300);
    grid.show();
    const QAbstractItemModel &model = *grid.view()->model();
    Table table = {emptyRow()};
    Texts texts(14);
    std::mt19937 &random = texts.random;

    // What the model shows at each announcement of a removal: before a run goes, the table
    // with the runs announced so far gone; after it, without this one too.
    Table announced;
    int step = 0;
    int announcements = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &grid,
                     [&](const QModelIndex &, int first, int last) {
                         expectModelShows(model, announced,
                                          "before removing " + std::to_string(first) + "-"
                                              + std::to_string(last) + " at step "
                                              + std::to_string(step));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &grid,
                     [&](const QModelIndex &, int first, int last) {
                         announced.erase(announced.begin() + first, announced.begin() + last + 1);
                         ++announcements;
                         expectModelShows(model, announced,
                                          "after removing " + std::to_string(first) + "-"
                                              + std::to_string(last) + " at step "
                                              + std::to_string(step));
                     });

    const auto ordinaryRows = [&] {
        return int(table.size()) - 1;
    };
    for (step = 0; step < 600; ++step) {
        announced = table;
        const unsigned op = random() % 10;
        bool removal = false;
        if (op == 0) { // one row, fewer values than columns now and then
            std::vector<CellValue> values;
            std::vector<QString> row = emptyRow();
            const int count = 1 + int(random() % columns);
            for (int column = 0; column < count; ++column) {
                const QString text = texts.next();
                values.emplace_back(text);
                row[size_t(column)] = text;
            }
            grid.appendRow(values);
            table.insert(table.end() - 1, row);
        } else if (op == 1) { // a run of rows of texts
            std::vector<std::vector<QString>> rows;
            for (int i = int(random() % 20); i >= 0; --i) {
                std::vector<QString> row = emptyRow();
                for (QString &text : row) {
                    text = texts.next();
                }
                rows.push_back(row);
                table.insert(table.end() - 1, row);
            }
            grid.appendTextRows(rows);
        } else if (op == 2) { // a run of file lines, cut at their tabs
            std::vector<QByteArray> lines;
            for (int i = int(random() % 30); i >= 0; --i) {
                std::vector<QString> row = emptyRow();
                QByteArray line;
                for (int column = 0; column < columns; ++column) {
                    row[size_t(column)] = texts.next(true);
                    line += (column ? "\t" : "") + row[size_t(column)].toUtf8();
                }
                lines.push_back(line);
                table.insert(table.end() - 1, row);
            }
            linerows::appendUtf8Rows(grid, std::vector<QByteArrayView>(lines.begin(), lines.end()));
        } else if (op == 3) {
            const int at = int(random() % table.size());
            const int count = 1 + int(random() % 5);
            grid.insertRows(at, count);
            table.insert(table.begin() + at, size_t(count), emptyRow());
        } else if (op == 4 && ordinaryRows() > 0) {
            const int first = int(random() % unsigned(ordinaryRows()));
            const int count = 1 + int(random() % unsigned(std::min(ordinaryRows() - first, 8)));
            grid.removeRows(first, count);
            removal = true;
            table.erase(table.begin() + first, table.begin() + first + count);
        } else if (op == 5 && ordinaryRows() > 0) {
            // Scattered rows: several runs, now and then more than the view takes one by one.
            std::vector<int> rows;
            std::vector<char> gone(table.size());
            for (int i = int(random() % 24); i >= 0; --i) {
                const int row = int(random() % unsigned(ordinaryRows()));
                rows.push_back(row);
                gone[size_t(row)] = true;
                if (random() % 2 && row + 1 < ordinaryRows()) { // runs of two and more
                    rows.push_back(row + 1);
                    gone[size_t(row) + 1] = true;
                }
            }
            grid.removeRowSet(rows);
            removal = true;
            Table kept;
            for (size_t row = 0; row < table.size(); ++row) {
                if (!gone[row]) {
                    kept.push_back(table[row]);
                }
            }
            table = kept;
        } else if (op >= 6
                   && op <= 8) { // an edit; in the row for new entries it appends a fresh one
            const int row = int(random() % table.size());
            const int column = int(random() % columns);
            const QString text = texts.next();
            grid.setValue({row, column}, text.isEmpty() ? CellValue() : CellValue(text));
            if (row == ordinaryRows() && !text.isEmpty()) {
                table.push_back(emptyRow());
            }
            table[size_t(row)][size_t(column)] = text;
        }
        if (removal) {
            ASSERT_EQ(announced, table) << "step " << step; // every run was announced
        }
        ASSERT_FALSE(HasFailure()) << "step " << step;
        ASSERT_EQ(grid.rowCount(), int(table.size())) << "step " << step;
        // Reads at random and at the edges of the table.
        for (int i = 0; i < 8; ++i) {
            const int row = i == 0 ? 0 : i == 1 ? ordinaryRows() : int(random() % table.size());
            const int column = int(random() % columns);
            ASSERT_EQ(grid.text({row, column}).toStdString(),
                      table[size_t(row)][size_t(column)].toStdString())
                << where(step, row, column);
        }
        if (step % 50 == 49) {
            expectModelShows(model, table, "step " + std::to_string(step));
            for (int row = 0; row < int(table.size()); ++row) {
                for (int column = 0; column < columns; ++column) {
                    ASSERT_EQ(grid.text({row, column}).toStdString(),
                              table[size_t(row)][size_t(column)].toStdString())
                        << where(step, row, column);
                }
            }
        }
    }
    EXPECT_GT(announcements, 100); // the removals did come in several runs
    expectModelShows(model, table, "at the end");
}

// A column written while a removal of several runs is half announced (from a handler of one
// announcement) tells the views the row as they number it then, below both runs still stored.
TEST(GridRowStore, aColumnWrittenBetweenTheRunsOfARemovalIsAnnouncedAtItsRowThen)
{
    Grid grid;
    grid.setColumnCount(1);
    std::vector<std::vector<QString>> rows;
    for (int row = 0; row < 40; ++row) {
        rows.push_back({QString::number(row)});
    }
    grid.appendTextRows(rows);
    QAbstractItemModel *model = grid.view()->model();
    int removals = 0;
    std::vector<int> announced;
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [&](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                             announced.push_back(row);
                         }
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, [&] {
        if (++removals == 2) { // runs 20-24 and 10-14 are out of view, 2 is still to come
            ASSERT_EQ(grid.text({15, 0}), u"25"_s);
            const CellValue written[] = {u"новое"_s};
            const int row[] = {15};
            grid.setColumnValues(0, row, written);
            EXPECT_EQ(model->index(15, 0).data().toString(), u"новое"_s);
        }
    });
    std::vector<int> removed = {2};
    for (int row = 10; row < 15; ++row) {
        removed.push_back(row);
        removed.push_back(row + 10);
    }
    grid.removeRowSet(removed);
    EXPECT_EQ(removals, 3);
    EXPECT_EQ(announced, std::vector<int>({15}));
    EXPECT_EQ(grid.text({14, 0}), u"новое"_s); // row 2 gone since
}
