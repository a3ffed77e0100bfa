// links: calc
// The calculation window's own commands on a table of 100 000 rows × 18 columns, in the real
// window shown offscreen: the sum of 100 000 selected cells, merging a 100 × 18 block, and one
// repaint of a grid whose visible cells are all merged. Targets: under 100 ms each, including
// the repaint the command causes. Medians of a few runs.

#include "calc/MyForm3.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Culture.h"
#include "toolkit/Grid.h"
#include "toolkit/Printing.h"
#include "toolkit/ScriptedDialogs.h"
#include "toolkit/Services.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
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
    Window()
    {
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
        grid().appendUtf8Rows(views);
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

Window &window()
{
    static Window made;
    return made;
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

} // namespace

BENCHMARK(BM_SumOfSelectedCells)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MergeBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RepaintMergedScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    toolkit::Culture::setCurrent(u"ru_RU"_s);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
