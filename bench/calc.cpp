// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: calc testdoubles
// The calculation window's own commands on a table of 100 000 rows × 18 columns, in the real
// window shown offscreen: the sum of 100 000 selected cells, merging a 100 × 18 block, and one
// repaint of a grid whose visible cells are all merged. Targets: under 100 ms each, including
// the repaint the command causes. Medians of a few runs. Then the sum of every cell of a
// generated file of 1 000 000 rows × 18 opened in the window and selected with Ctrl+A (target:
// under 300 ms), beside the plain way of the same sum (each selected cell listed and read).

#include "calc/MyForm3.h"
#include "testing/FixedClock.h"
#include "testing/MemoryClipboard.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Culture.h"
#include "toolkit/Printing.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"
#include "toolkit/grid/LineRows.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QtWidgets/qtestsupport_widgets.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowCount = 100'000;
constexpr int columnCount = 18;
constexpr int blockRows = 100;

// Nothing is printed here.
class NoPrinting final : public toolkit::Printing
{
public:
    toolkit::PrintResult print(const toolkit::PrintDocument &,
                               const toolkit::PrintDialogOptions &) override
    {
        return toolkit::PrintResult::Cancelled;
    }
    toolkit::PrintResult printDirect(const toolkit::PrintDocument &) override
    {
        return toolkit::PrintResult::Cancelled;
    }
    toolkit::PrintResult preview(const toolkit::PrintDocument &) override
    {
        return toolkit::PrintResult::Cancelled;
    }
    bool hasPrinter() const override { return false; }
};

// Cell texts: a number with a decimal comma in every third column, words elsewhere.
QByteArray cellText(int row, int column)
{
    if (column % 3 == 2) {
        return QByteArray::number(row % 1000) + ',' + QByteArray::number(row % 100);
    }
    return column % 3 == 0 ? QByteArray("Расход") : QByteArray::number(row) + " шт";
}

struct Window
{
    // With 100 000 generated rows, or empty.
    explicit Window(bool filled = true)
    {
        if (!filled) {
            form.show();
            return;
        }
        std::vector<QByteArray> lines;
        lines.reserve(rowCount);
        for (int row = 0; row < rowCount; ++row) {
            QByteArray line;
            for (int column = 0; column < columnCount; ++column) {
                if (column > 0) {
                    line += '\t';
                }
                line += cellText(row, column);
            }
            lines.push_back(std::move(line));
        }
        const std::vector<QByteArrayView> views(lines.begin(), lines.end());
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        toolkit::linerows::appendUtf8Rows(grid(), views);
        repaint();
    }

    toolkit::Grid &grid() { return *form.findChild<toolkit::Grid *>(u"dataGridView1"_s); }
    void trigger(const QString &item) { form.findChild<QAction *>(item)->trigger(); }
    void repaint()
    {
        grid().view()->viewport()->repaint();
        grid().view()->verticalHeader()->viewport()->repaint();
        form.repaint();
    }

    toolkit::ScriptedDialogs dialogs;
    toolkit::MemoryClipboard clipboard;
    NoPrinting printing;
    toolkit::FixedClock clock{QDate(2024, 12, 19)};
    toolkit::Services services{dialogs, clipboard, printing, clock, {}};
    MyForm3 form{services};
};

// The windows are made on first use and go before the application object does.
std::unique_ptr<Window> &windowHolder()
{
    static std::unique_ptr<Window> made;
    return made;
}

Window &window()
{
    if (!windowHolder()) {
        windowHolder() = std::make_unique<Window>();
    }
    return *windowHolder();
}

// The block's cells as they were before a merge.
void restoreBlock(toolkit::Grid &grid)
{
    for (int row = 0; row < blockRows; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            grid.setValue({row, column}, QString::fromUtf8(cellText(row, column)));
            grid.setTag({row, column}, QString());
        }
    }
}

template<typename Work>
void timed(benchmark::State &state, Work work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_SumOfSelectedCells(benchmark::State &state)
{
    Window &w = window();
    toolkit::Grid &grid = w.grid();
    grid.setCurrentCell(toolkit::CellRef{0, 2});
    grid.selectCell({rowCount - 1, 2}, true);
    w.repaint();
    timed(state, [&] {
        w.trigger(u"суммаВыделенныхЯчеекToolStripMenuItem"_s);
        w.repaint();
    });
    state.counters["cells"] = grid.selectedCellCount();
    grid.clearSelection();
}

void BM_MergeBlock(benchmark::State &state)
{
    Window &w = window();
    toolkit::Grid &grid = w.grid();
    for (auto _ : state) {
        restoreBlock(grid);
        grid.setCurrentCell(toolkit::CellRef{0, 0});
        grid.selectCell({blockRows - 1, columnCount - 1}, true);
        w.repaint();
        const auto start = std::chrono::steady_clock::now();
        w.trigger(u"объединитToolStripMenuItem"_s);
        w.repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["cells"] = blockRows * columnCount;
    grid.clearSelection();
}

void BM_RepaintMergedScreen(benchmark::State &state)
{
    Window &w = window();
    toolkit::Grid &grid = w.grid();
    // Every visible cell carries a mark: a merged block over the whole screen and beyond.
    restoreBlock(grid);
    grid.setCurrentCell(toolkit::CellRef{0, 0});
    grid.selectCell({blockRows - 1, columnCount - 1}, true);
    w.trigger(u"объединитToolStripMenuItem"_s);
    grid.clearSelection();
    grid.view()->scrollToTop();
    w.repaint();
    timed(state, [&] { w.repaint(); });
}

// A window with the generated table of a million rows, every cell selected as Ctrl+A does.
struct MillionRows
{
    MillionRows()
    {
        const QString path = dir.filePath(u"calc-1M.tsv"_s);
        const QString script = QStringLiteral(ZOREMKA_SHARED_DIR "/tools/gen_tsv.py");
        generated = QProcess::execute(
                        u"python3"_s,
                        {script, u"--rows"_s, u"1000000"_s, u"--cols"_s, u"18"_s, u"-o"_s, path})
            == 0;
        window.form.show();
        (void)QTest::qWaitForWindowExposed(&window.form);
        window.dialogs.chooseFile(path);
        window.trigger(u"открытьToolStripMenuItem"_s);
        window.grid().view()->setFocus();
        QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, u"\x01"_s);
        QApplication::sendEvent(window.grid().view(), &ctrlA);
        window.repaint();
    }

    QTemporaryDir dir;
    bool generated = false;
    Window window{false};
};

std::unique_ptr<MillionRows> &millionRowsHolder()
{
    static std::unique_ptr<MillionRows> made;
    return made;
}

MillionRows &millionRows()
{
    if (!millionRowsHolder()) {
        millionRowsHolder() = std::make_unique<MillionRows>();
    }
    return *millionRowsHolder();
}

void BM_SumOfEveryCell1M(benchmark::State &state)
{
    MillionRows &m = millionRows();
    if (!m.generated) {
        state.SkipWithError("python3 and the generator are needed");
        return;
    }
    timed(state, [&] {
        m.window.trigger(u"суммаВыделенныхЯчеекToolStripMenuItem"_s);
        m.window.repaint();
    });
    state.counters["rows"] = m.window.grid().rowCount();
    state.counters["cells"] = m.window.grid().selectedCellCount();
}

// What the command's time holds besides the sum: the repaint of a grid with every cell selected.
void BM_RepaintEveryCellSelected1M(benchmark::State &state)
{
    MillionRows &m = millionRows();
    timed(state, [&] { m.window.repaint(); });
}

// The same sum the plain way: the list of the selected cells, each read as a number.
void BM_SumOfEveryCell1MPlain(benchmark::State &state)
{
    MillionRows &m = millionRows();
    if (!m.generated) {
        state.SkipWithError("python3 and the generator are needed");
        return;
    }
    const toolkit::Grid &grid = m.window.grid();
    double sum = 0;
    timed(state, [&] {
        sum = 0;
        for (const toolkit::CellRef &cell : grid.selectedCells()) {
            sum += grid.number(cell).value_or(0.0);
        }
    });
    double shared = 0;
    grid.forEachSelectedNumber([&](std::span<const double> numbers) {
        for (const double number : numbers) {
            shared += number;
        }
    });
    if (shared != sum) {
        state.SkipWithError("the two sums differ");
    }
    state.counters["cells"] = grid.selectedCellCount();
}

} // namespace

BENCHMARK(BM_SumOfSelectedCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MergeBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RepaintMergedScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SumOfEveryCell1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepaintEveryCellSelected1M)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SumOfEveryCell1MPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    toolkit::Culture::setCurrent(u"ru_RU"_s);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    millionRowsHolder().reset();
    windowHolder().reset();
    benchmark::Shutdown();
    return 0;
}
