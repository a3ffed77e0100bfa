// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: app_lib testdoubles
// Opening a tool from the main menu and returning, 20 times: time per window shown and memory
// added per return (the hidden windows pile up by design; the background picture must not).

#include "app/MyForm.h"
#include "app/Startup.h"
#include "testing/MemoryClipboard.h"
#include "testing/RecordingPrinting.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Application.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Form.h"
#include "toolkit/Printing.h"
#include "toolkit/Services.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024 * 1024) : 0;
}

toolkit::Form *visibleForm()
{
    for (toolkit::Form *form : toolkit::Application::openForms()) {
        if (form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

// One round: the visible main menu opens the budget table, which returns (answering No).
void openAndReturn(toolkit::ScriptedDialogs &dialogs, const char *button, const char *returnItem)
{
    visibleForm()->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    QApplication::processEvents();
    dialogs.answer(toolkit::Answer::No);
    visibleForm()->findChild<QAction *>(QString::fromUtf8(returnItem))->trigger();
    QApplication::processEvents();
}

void BM_OpenAndReturn(benchmark::State &state)
{
    toolkit::ScriptedDialogs dialogs;
    toolkit::MemoryClipboard clipboard;
    toolkit::RecordingPrinting printing;
    toolkit::SystemClock clock;
    toolkit::Services services{dialogs, clipboard, printing, clock, createMainMenu};
    for (auto _ : state) {
        state.PauseTiming();
        auto *start = new MyForm(services);
        start->show();
        QApplication::processEvents();
        const double before = residentMegabytes();
        state.ResumeTiming();
        for (int i = 0; i < 20; ++i) {
            openAndReturn(dialogs, "button3", "вернутьсяВМенюToolStripMenuItem");
        }
        state.PauseTiming();
        state.counters["MB_per_return"] = (residentMegabytes() - before) / 20;
        for (toolkit::Form *form : toolkit::Application::openForms()) {
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->closeAgreed();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Two windows are shown per round.
    state.counters["seconds_per_window"] = benchmark::Counter(
        40, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenAndReturn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
