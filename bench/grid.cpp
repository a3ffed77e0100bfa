// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: grid
// The grid at 100 000 rows × 18 columns, shown offscreen with the windows' settings (wrapped
// text, rows that follow it, alternating rows): fill from file lines, one repaint, a find-like
// pass reading every cell's text (and the grid's own search), the file form of every row,
// selecting, hiding and showing 10 000 rows, removing 1 000 scattered rows, the memory the
// table adds, and a key press in a cell beside a cell of 100 MB. Medians of a few runs; each
// command's time includes the repaint it causes.

#include "toolkit/grid/Grid.h"
#include "toolkit/Culture.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/LineRows.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QtWidgets/qtestsupport_widgets.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

constexpr int rowCount = 100'000;
constexpr int columnCount = 18;

// File lines of a calculation-like table, about the size of the 17.8 MB reference file: dates,
// Cyrillic names, prices with a decimal comma, quantities.
struct Lines
{
    Lines()
    {
        // Names of one to three words: some of them wrap in a 100-pixel column.
        const char *words[] = {"Хлеб",
                               "Молоко 3,2%",
                               "масло сливочное",
                               "сыр",
                               "Сок яблочный",
                               "чай",
                               "Кофе молотый",
                               "Сахар",
                               "соль",
                               "Мука пшеничная",
                               "яйца",
                               "рис",
                               "гречка ядрица",
                               "вода питьевая 5 л"};
        std::mt19937 random(7);
        for (int row = 0; row < rowCount; ++row) {
            QByteArray line;
            for (int column = 0; column < columnCount; ++column) {
                if (column > 0) {
                    line += '\t';
                }
                switch (column % 4) {
                case 0:
                    line += QByteArray::number(1 + random() % 28) + ".12.2024";
                    break;
                case 1:
                    line += words[random() % std::size(words)];
                    break;
                case 2:
                    line += QByteArray::number(random() % 1000) + ','
                        + QByteArray::number(random() % 100);
                    break;
                default:
                    line += QByteArray::number(random() % 50);
                }
            }
            bytes += line.size() + 3; // with the terminating tab and CR LF
            lines.push_back(std::move(line));
        }
        views.assign(lines.begin(), lines.end());
    }
    std::vector<QByteArray> lines;
    std::vector<QByteArrayView> views;
    qint64 bytes = 0;
};

const Lines &lines()
{
    static const Lines made;
    return made;
}

double residentMegabytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

std::unique_ptr<Grid> shownGrid()
{
    auto grid = std::make_unique<Grid>();
    grid->setColumnCount(columnCount);
    grid->setDefaultCellStyle({.back = Qt::white, .fore = Qt::black, .wrap = true});
    grid->setAlternatingRowsDefaultCellStyle({.back = QColor(253, 241, 210)});
    grid->setAutoRowHeights(true);
    grid->resize(1457, 603);
    grid->show();
    (void)QTest::qWaitForWindowExposed(grid.get());
    return grid;
}

void repaint(Grid &grid)
{
    grid.view()->viewport()->repaint();
    grid.view()->verticalHeader()->viewport()->repaint();
}

// One grid filled once for the benchmarks that do not change it; main() drops it while the
// application still exists (a widget outliving it crashes at exit).
std::unique_ptr<Grid> filledGrid;

Grid &filled()
{
    if (!filledGrid) {
        filledGrid = shownGrid();
        linerows::appendUtf8Rows(*filledGrid, lines().views);
        repaint(*filledGrid);
    }
    return *filledGrid;
}

template<typename Work>
void timed(benchmark::State &state, Work work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work(state);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// Argument 1: the caller promises valid UTF-8 (as the table file reader, which checked it).
void BM_FillAndRepaint(benchmark::State &state)
{
    (void)lines();
    const auto bytes = state.range(0) ? linerows::Utf8::Valid : linerows::Utf8::Unchecked;
    double added = 0;
    for (auto _ : state) {
        auto grid = shownGrid();
        const double before = residentMegabytes();
        const auto start = std::chrono::steady_clock::now();
        linerows::appendUtf8Rows(*grid, lines().views, bytes);
        repaint(*grid);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The first run takes fresh memory; later ones reuse what the last grid gave back.
        added = std::max(added, residentMegabytes() - before);
        benchmark::DoNotOptimize(grid->rowCount());
    }
    state.counters["MB_added"] = added;
    state.counters["file_MB"] = double(lines().bytes) / (1024 * 1024);
}

void BM_Repaint(benchmark::State &state)
{
    Grid &grid = filled();
    timed(state, [&](benchmark::State &) { repaint(grid); });
}

void BM_ReadEveryCellText(benchmark::State &state)
{
    Grid &grid = filled();
    timed(state, [&](benchmark::State &) {
        qsizetype total = 0;
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 0; column < columnCount; ++column) {
                total += grid.text({row, column}).size();
            }
        }
        benchmark::DoNotOptimize(total);
    });
}

void BM_FindAndSelect(benchmark::State &state)
{
    Grid &grid = filled();
    timed(state, [&](benchmark::State &) {
        grid.setRowSelection(grid.rowsContaining(u"гречка\t"_s)); // no match: a full pass
        grid.setRowSelection(grid.rowsContaining(u"Сахар"_s));
        repaint(grid);
    });
    grid.clearSelection();
}

void BM_FileFormOfEveryRow(benchmark::State &state)
{
    Grid &grid = filled();
    timed(state, [&](benchmark::State &) {
        QByteArray out;
        out.reserve(lines().bytes + rowCount);
        for (int row = 0; row < grid.rowCount(); ++row) {
            linerows::appendFileForm(grid, row, out);
            out += "\r\n";
        }
        benchmark::DoNotOptimize(out.data());
    });
}

std::vector<int> everyNth(int step, int count)
{
    std::vector<int> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(i * step + step / 2);
    }
    return rows;
}

void BM_SelectHideShow(benchmark::State &state)
{
    Grid &grid = filled();
    const std::vector<int> rows = everyNth(rowCount / 10'000, 10'000);
    std::vector<char> flags(size_t(grid.rowCount()));
    for (const int row : rows) {
        flags[size_t(row)] = 1;
    }
    double select = 0;
    double hide = 0;
    double show = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        grid.setRowSelection(flags);
        repaint(grid);
        const auto t1 = std::chrono::steady_clock::now();
        grid.setRowsVisible(grid.selectedRows(), false);
        repaint(grid);
        const auto t2 = std::chrono::steady_clock::now();
        grid.showAllRows();
        grid.clearSelection();
        repaint(grid);
        const auto t3 = std::chrono::steady_clock::now();
        using ms = std::chrono::duration<double, std::milli>;
        select = ms(t1 - t0).count();
        hide = ms(t2 - t1).count();
        show = ms(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
    }
    state.counters["select_ms"] = select;
    state.counters["hide_ms"] = hide;
    state.counters["show_ms"] = show;
}

void BM_RemoveScatteredRows(benchmark::State &state)
{
    auto grid = shownGrid();
    for (auto _ : state) {
        grid->clearRows();
        linerows::appendUtf8Rows(*grid, lines().views);
        repaint(*grid);
        const auto start = std::chrono::steady_clock::now();
        grid->removeRowSet(everyNth(rowCount / 1'000, 1'000));
        repaint(*grid);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_InsertRowAtTop(benchmark::State &state)
{
    Grid &grid = filled();
    timed(state, [&](benchmark::State &) {
        grid.insertRows(0, 1);
        repaint(grid);
        grid.removeRow(0);
        repaint(grid);
    });
}

// Argument: the megabytes of one cell in the first row (0: a short text). A key press in a cell
// of the second row: a move right and back and a changed value, each with its repaint.
void BM_KeyInAnotherCell(benchmark::State &state)
{
    auto grid = shownGrid();
    const qsizetype huge = state.range(0) * 1000 * 1000;
    grid->appendRow(
        {CellValue(u"19.12.2024"_s), CellValue(huge ? QString(huge, u'x') : u"хлеб"_s)});
    grid->appendRow({CellValue(u"20.12.2024"_s), CellValue(u"молоко"_s)});
    grid->view()->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(CellRef{1, 1});
    repaint(*grid);
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid->view(), &event);
        repaint(*grid);
    };
    int n = 0;
    timed(state, [&](benchmark::State &) {
        press(Qt::Key_Right);
        press(Qt::Key_Left);
        grid->model()->setValue(CellRef{1, 1}, CellValue(u"молоко "_s + QString::number(++n)));
        repaint(*grid);
    });
}

// Argument: the megabytes of the one long cell of a row appended (0: a short text), with the
// repaint that shows it: the row's height must not cost a layout of the whole text.
void BM_AppendRowWithAHugeCell(benchmark::State &state)
{
    const qsizetype huge = state.range(0) * 1000 * 1000;
    const QString text = huge ? QString(huge, u'x') : u"хлеб"_s;
    for (auto _ : state) {
        auto grid = shownGrid();
        grid->appendRow({CellValue(u"20.12.2024"_s), CellValue(u"молоко"_s)});
        repaint(*grid);
        const auto start = std::chrono::steady_clock::now();
        grid->appendRow({CellValue(u"19.12.2024"_s), CellValue(text), CellValue(u"шт"_s)});
        repaint(*grid);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(BM_FillAndRepaint)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Repaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReadEveryCellText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FindAndSelect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileFormOfEveryRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectHideShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RemoveScatteredRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertRowAtTop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeyInAnotherCell)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_AppendRowWithAHugeCell)
    ->Arg(0)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Culture::setCurrent(u"ru_RU"_s);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    filledGrid.reset();
    return 0;
}
