// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: budget calc tables grid toolkit resources testdoubles
// The table commands through real table windows, shown offscreen, on generated tables: the
// budget window with 100 000 rows × 7 columns (and the file commands on 1 000 000 rows, the
// open on the same 100 000 rows in Windows-1251), the
// calculation window with 100 000 rows × its 18 columns. Open, save, find
// (a term in about a tenth of the rows, and the empty term), the budget calculation, the sum of a
// column, insert a row at the top, delete 1 000 selected rows, hide the found rows, show the
// whole table, one repaint. Every command's time includes the repaint it causes. The references
// are measured in the same run: cat reading the file, a plain copy of it (cp), grep for the term.
// The open also gives the peak of the memory it held beyond what was there, against the file's
// size, and what Ctrl+A then adds; the plain way of reading (the whole file read, decoded, then
// copied into the grid) is measured beside it as its reference.
// Medians of five runs; a summary compares them with the targets at the end.

#include "budget/BudgetCalculation.h"
#include "budget/MyForm2.h"
#include "calc/MyForm3.h"
#include "tables/TableGrid.h"
#include "tables/TextBoxes.h"
#include "testing/FixedClock.h"
#include "testing/MemoryClipboard.h"
#include "testing/RecordingPrinting.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Culture.h"
#include "toolkit/Printing.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtWidgets/qtestsupport_widgets.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>

using namespace Qt::StringLiterals;

namespace {

// A table window and the names of its find field and button.
struct Kind
{
    std::function<std::unique_ptr<toolkit::Form>(toolkit::Services &)> make;
    const char *findField;
    const char *findButton;
};

const Kind budgetWindow{
    [](toolkit::Services &services) { return std::make_unique<MyForm2>(services); }, "textBox12",
    "button1"};
const Kind calculationWindow{
    [](toolkit::Services &services) { return std::make_unique<MyForm3>(services); }, "textBox3",
    "button8"};

struct Table
{
    const Kind *kind = nullptr;
    QString name; // b7, c18, b7x1M
    QString path;
    QString term; // matches about a tenth of the rows
    qint64 bytes = 0;
};

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

struct Bench
{
    toolkit::ScriptedDialogs dialogs;
    toolkit::MemoryClipboard clipboard;
    toolkit::RecordingPrinting printing;
    toolkit::FixedClock clock{QDate(2024, 12, 19)};
    toolkit::Services services{dialogs, clipboard, printing, clock, {}};
};

Bench &bench()
{
    static Bench made;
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

// The peak of the resident memory since the last resetPeak(), in megabytes (Linux: the peak is
// reset by writing 5 to clear_refs).
void resetPeak()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

double peakMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

std::unique_ptr<toolkit::Form> newWindow(const Kind &kind)
{
    auto window = kind.make(bench().services);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    return window;
}

toolkit::Grid &gridOf(toolkit::Form &window)
{
    return *window.findChild<toolkit::Grid *>(u"dataGridView1"_s);
}

void click(toolkit::Form &window, const char *item)
{
    window.findChild<QAction *>(QString::fromUtf8(item))->trigger();
}

void press(toolkit::Form &window, const char *button)
{
    window.findChild<QPushButton *>(QString::fromUtf8(button))->click();
}

void repaint(toolkit::Form &window)
{
    QTableView *view = gridOf(window).view();
    view->viewport()->repaint();
    view->verticalHeader()->viewport()->repaint();
    view->horizontalHeader()->viewport()->repaint();
}

void open(toolkit::Form &window, const QString &path)
{
    bench().dialogs.chooseFile(path);
    click(window, "открытьToolStripMenuItem");
    repaint(window);
}

// The plain way of the open, without the window's command and its messages.
void openPlainly(toolkit::Form &window, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const tables::DecodedTable table = tables::decodeTableFile(file.readAll());
    tables::appendDecoded(gridOf(window), table);
    repaint(window);
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Runs `work` once per iteration after `prepare`, timing only the work.
template<typename Prepare, typename Work>
void timed(benchmark::State &state, Prepare prepare, Work work)
{
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        work();
        state.SetIterationTime(seconds(start));
    }
}

// Runs a program the way a shell would, without the shell: its time is the reference.
void run(std::vector<std::string> arguments, const QString &output = u"/dev/null"_s)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = output.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::string local(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

std::map<QString, std::unique_ptr<toolkit::Form>> &openedWindows()
{
    static std::map<QString, std::unique_ptr<toolkit::Form>> windows;
    return windows;
}

// A window holding the table, opened once and shared by the benchmarks that do not change it.
toolkit::Form &opened(const Table &table)
{
    std::unique_ptr<toolkit::Form> &window = openedWindows()[table.name];
    if (!window) {
        window = newWindow(*table.kind);
        open(*window, table.path);
    }
    return *window;
}

// Which commands a table is measured with.
enum class Commands { All, Files, Open };

void registerTable(const Table &table, Commands commands)
{
    const auto add = [&](const QString &what, auto function) {
        const QString name = what + u"/"_s + table.name;
        benchmark::RegisterBenchmark(name.toUtf8().constData(), function)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };

    add(u"ref_cat"_s, [table](benchmark::State &state) {
        timed(
            state, [] {},
            [&] {
                run({"cat", local(table.path)});
            });
    });
    add(u"ref_copy"_s, [table](benchmark::State &state) {
        const QString copy = workDir().filePath(u"copy.tsv"_s);
        timed(
            state, [&] { QFile::remove(copy); },
            [&] {
                run({"cp", local(table.path), local(copy)});
            });
    });
    // The same copy made durable, as an atomic save is (QSaveFile syncs the file before it
    // renames it over the old one).
    add(u"ref_copy_fsync"_s, [table](benchmark::State &state) {
        const QString copy = workDir().filePath(u"copy.tsv"_s);
        timed(
            state, [&] { QFile::remove(copy); },
            [&] {
                run({"dd", "if=" + local(table.path), "of=" + local(copy), "bs=1M", "conv=fsync",
                     "status=none"});
            });
    });
    // Through the window's open command (the reader that reads the file straight into the
    // grid), and, as the reference, the plain way into the same window: the whole file read,
    // decoded, then copied into the grid.
    const auto opening = [table](bool plain) {
        return [table, plain](benchmark::State &state) {
            std::unique_ptr<toolkit::Form> window;
            double before = 0;
            double added = 0;
            double peak = 0;
            double selectAllPeak = 0;
            for (auto _ : state) {
                window.reset();
                window = newWindow(*table.kind);
                malloc_trim(0); // what the previous window's table gave back
                before = residentMegabytes();
                resetPeak();
                const auto start = Clock::now();
                if (plain) {
                    openPlainly(*window, table.path);
                } else {
                    open(*window, table.path);
                }
                state.SetIterationTime(seconds(start));
                added = residentMegabytes() - before;
                peak = peakMegabytes() - before;
                // Ctrl+A after the open: what selecting every row adds on top.
                const double opened = residentMegabytes();
                resetPeak();
                gridOf(*window).view()->selectAll();
                repaint(*window);
                selectAllPeak = peakMegabytes() - opened;
            }
            state.counters["MB_added"] = added;
            // The most the open held at once beyond what was there, against the file's size.
            state.counters["peak_MB_added"] = peak;
            state.counters["select_all_peak_MB_added"] = selectAllPeak;
            state.counters["file_MB"] = double(table.bytes) / (1 << 20);
        };
    };
    add(u"open"_s, opening(false));
    add(u"open_plain"_s, opening(true));
    if (commands == Commands::Open) {
        return;
    }
    add(u"save"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        const QString out = workDir().filePath(u"saved.tsv"_s);
        timed(
            state, [&] { QFile::remove(out); },
            [&] {
                bench().dialogs.chooseFile(out);
                click(window, "сохранитьToolStripMenuItem");
            });
        // The file as it was, and the row for new entries as one more line of tabs.
        const int columns = gridOf(window).columnCount();
        if (QFile(out).size() != table.bytes + columns + 2) {
            state.SkipWithError("the saved file is not the opened one");
        }
    });
    if (commands == Commands::Files) {
        return;
    }

    add(u"ref_grep"_s, [table](benchmark::State &state) {
        timed(
            state, [] {},
            [&] {
                run({"grep", "-F", "--", local(table.term), local(table.path)});
            });
    });
    add(u"repaint"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        timed(
            state, [] {}, [&] { repaint(window); });
    });
    const auto find = [table](benchmark::State &state, const QString &term) {
        toolkit::Form &window = opened(table);
        toolkit::Grid &grid = gridOf(window);
        timed(
            state, [&] { grid.clearSelection(); },
            [&] {
                tables::setTextOf(
                    window.findChild<QWidget *>(QString::fromUtf8(table.kind->findField)), term);
                press(window, table.kind->findButton);
                repaint(window);
            });
        state.counters["rows_found"] = double(grid.selectedRows().size());
        grid.clearSelection();
    };
    add(u"find_term"_s, [find, table](benchmark::State &state) { find(state, table.term); });
    add(u"find_empty"_s, [find](benchmark::State &state) { find(state, QString()); });
    add(u"insert_top"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        toolkit::Grid &grid = gridOf(window);
        timed(
            state,
            [&] {
                grid.setCurrentCell(toolkit::CellRef{0, 0});
                grid.setRowSelected(0, true);
            },
            [&] {
                click(window, "добавитьРядToolStripMenuItem");
                repaint(window);
            });
        grid.clearSelection();
    });
    add(u"delete_1000"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        toolkit::Grid &grid = gridOf(window);
        timed(
            state,
            [&] {
                grid.clearSelection();
                const int step = grid.rowCount() / 1000;
                for (int i = 0; i < 1000; ++i) {
                    grid.setRowSelected(i * step + step / 2, true);
                }
            },
            [&] {
                click(window, "удалитьРядToolStripMenuItem");
                repaint(window);
            });
    });
    add(u"hide_found"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        toolkit::Grid &grid = gridOf(window);
        timed(
            state,
            [&] {
                grid.showAllRows();
                grid.setRowSelection(grid.rowsContaining(table.term));
            },
            [&] {
                click(window, "скрытьРядToolStripMenuItem");
                repaint(window);
            });
        grid.showAllRows();
        grid.clearSelection();
    });
    add(u"show_whole_table"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        toolkit::Grid &grid = gridOf(window);
        timed(
            state,
            [&] {
                grid.setRowSelection(grid.rowsContaining(table.term));
                grid.setRowsVisible(grid.selectedRows(), false);
            },
            [&] {
                click(window, "показатьВсюТаблицуToolStripMenuItem");
                repaint(window);
            });
    });
    if (table.name != u"b7"_s) {
        return;
    }
    // On the file as it is (its sums are the calculation's: they stay), and with every sum to
    // write anew (a table of new entries).
    const auto calculation = [table](bool newSums) {
        return [table, newSums](benchmark::State &state) {
            std::unique_ptr<toolkit::Form> window;
            timed(
                state,
                [&] {
                    window.reset();
                    window = newWindow(*table.kind);
                    open(*window, table.path);
                    if (newSums) {
                        toolkit::Grid &grid = gridOf(*window);
                        std::vector<int> rows(size_t(grid.rowCount() - 1));
                        std::iota(rows.begin(), rows.end(), 0);
                        grid.setColumnValues(
                            budget::sumColumn, rows,
                            std::vector<toolkit::CellValue>(rows.size(), QString()));
                    }
                },
                [&] {
                    press(*window, "button2");
                    repaint(*window);
                });
            state.counters["total_ok"]
                = !window->findChild<QLineEdit *>(u"textBox1"_s)->text().isEmpty();
        };
    };
    add(u"budget_calculation"_s, calculation(false));
    add(u"budget_new_sums"_s, calculation(true));
    add(u"sum_of_column"_s, [table](benchmark::State &state) {
        toolkit::Form &window = opened(table);
        double sum = 0;
        timed(
            state, [] {}, [&] { sum = budget::sumOfColumn(gridOf(window), 4).value_or(-1); });
        state.counters["sum"] = sum;
    });
}

// Keeps the medians for the summary.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                const std::string &name = run.run_name.function_name;
                const auto peak = run.counters.find("peak_MB_added");
                const auto selectAll = run.counters.find("select_all_peak_MB_added");
                if (peak != run.counters.end() && selectAll != run.counters.end()) {
                    peaks[name] = peak->second;
                    selectAllPeaks[name] = selectAll->second;
                }
            }
        }
    }
    std::map<std::string, double> medians; // milliseconds
    std::map<std::string, double> peaks;   // megabytes, by open benchmark
    std::map<std::string, double> selectAllPeaks;
};

void summary(const MedianReporter &reporter, const std::vector<Table> &tables)
{
    const auto median = [&](const QString &what, const Table &table) {
        const auto found = reporter.medians.find((what + u"/"_s + table.name).toStdString());
        return found == reporter.medians.end() ? -1.0 : found->second;
    };
    std::printf("\nSummary (medians, ms)            measured   reference   ratio  target\n");
    for (const Table &table : tables) {
        const QByteArray label = table.name.toUtf8();
        const char *name = label.constData();
        const double open = median(u"open"_s, table);
        const double cat = median(u"ref_cat"_s, table);
        const double save = median(u"save"_s, table);
        const double copy = median(u"ref_copy"_s, table);
        const double file = double(table.bytes) / (1 << 20);
        for (const char *way : {"open", "open_plain"}) {
            const std::string key = std::string(way) + "/" + table.name.toStdString();
            if (const auto found = reporter.peaks.find(key); found != reporter.peaks.end()) {
                std::printf("%-6s %-10s peak MB vs file MB %6.1f %11.1f %7.2f   %s\n", name, way,
                            found->second, file, found->second / file,
                            std::string_view(way) == "open" ? "<= 1.5" : "");
                std::printf("%-6s %-10s then Ctrl+A, peak MB %5.1f\n", name, way,
                            reporter.selectAllPeaks.at(key));
            }
        }
        std::printf("%-6s open vs cat              %9.1f %11.1f %7.1f   <= 50\n", name, open, cat,
                    open / cat);
        const double plain = median(u"open_plain"_s, table);
        std::printf("%-6s open_plain vs cat        %9.1f %11.1f %7.1f\n", name, plain, cat,
                    plain / cat);
        std::printf("%-6s save vs copy             %9.1f %11.1f %7.1f   <= 3\n", name, save, copy,
                    save / copy);
        const double durable = median(u"ref_copy_fsync"_s, table);
        std::printf("%-6s save vs copy + fsync     %9.1f %11.1f %7.1f\n", name, save, durable,
                    save / durable);

        // A find, its repaint included, against one grep of the file for the same term.
        const double grep = median(u"ref_grep"_s, table);
        for (const QString &what : {u"find_term"_s, u"find_empty"_s}) {
            if (grep < 0) {
                break;
            }
            const double find = median(what, table);
            std::printf("%-6s %-10s vs grep         %9.1f %11.1f %7.2f   <= 3\n", name,
                        what.toUtf8().constData(), find, grep, find / grep);
        }
        for (const QString &what :
             {u"budget_calculation"_s, u"budget_new_sums"_s, u"sum_of_column"_s, u"insert_top"_s,
              u"delete_1000"_s, u"hide_found"_s, u"show_whole_table"_s, u"repaint"_s}) {
            const double ms = median(what, table);
            if (ms >= 0) {
                std::printf("%-6s %-24s %9.1f                      < 100\n", name,
                            what.toUtf8().constData(), ms);
            }
        }
    }
}

// Writes a generated table with the shared generator; false when it cannot run.
bool generate(int rows, int columns, const QString &path)
{
    const QString script = QStringLiteral(ZOREMKA_SHARED_DIR "/tools/gen_tsv.py");
    return QProcess::execute(u"python3"_s,
                             {script, u"--rows"_s, QString::number(rows), u"--cols"_s,
                              QString::number(columns), u"-o"_s, path})
        == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    toolkit::Culture::setCurrent(u"ru_RU"_s);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::vector<Table> tables{
        {&budgetWindow, u"b7"_s, workDir().filePath(u"budget-100k.tsv"_s), u".03."_s},
        {&calculationWindow, u"c18"_s, workDir().filePath(u"calc-100k.tsv"_s), u"молоко"_s},
        {&budgetWindow, u"b7x1M"_s, workDir().filePath(u"budget-1M.tsv"_s), {}},
        // The 100 000-row budget file in Windows-1251, as older programs wrote it.
        {&budgetWindow, u"b7w1251"_s, workDir().filePath(u"budget-100k-1251.tsv"_s), {}},
    };
    if (!generate(100'000, 7, tables[0].path) || !generate(100'000, 18, tables[1].path)) {
        std::fprintf(stderr, "python3 and the generator are needed\n");
        return 1;
    }
    // A million rows: the 100 000-row budget file ten times over, which is a valid table file.
    {
        QFile part(tables[0].path);
        QFile whole(tables[2].path);
        if (!part.open(QIODevice::ReadOnly) || !whole.open(QIODevice::WriteOnly)) {
            return 1;
        }
        const QByteArray bytes = part.readAll();
        for (int i = 0; i < 10; ++i) {
            whole.write(bytes);
        }
    }
    run({"iconv", "-c", "-f", "UTF-8", "-t", "CP1251", local(tables[0].path)}, tables[3].path);
    for (Table &table : tables) {
        table.bytes = QFile(table.path).size();
        registerTable(table,
                      table.name == u"b7w1251"_s ? Commands::Open
                          : table.term.isEmpty() ? Commands::Files
                                                 : Commands::All);
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter, tables);
    openedWindows().clear(); // before the application object goes
    benchmark::Shutdown();
    return 0;
}
