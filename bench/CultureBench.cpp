// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: toolkit
// Number reading per cell, as a table of 100 000 rows does it on load and when summing: the fast
// path for the common "[-]digits[,digits]" shape against the ICU path and QLocale.

#include "toolkit/Culture.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Builds the same texts on every call, so the three parsing benchmarks read equal input.
QStringList cells()
{
    QStringList texts;
    for (int i = 0; i < 100000; ++i) {
        // 37 shares no factor with 100000, so each whole part from 0 to 99999 occurs once, in
        // scattered order. For i = 12345 the text is "56765,45"; the fraction is padded to two
        // digits.
        texts << QStringLiteral("%1,%2").arg(i * 37 % 100000).arg(i % 100, 2, 10, QLatin1Char('0'));
    }
    return texts;
}

void parse(benchmark::State &state)
{
    // The culture and the texts are made before the loop, which keeps their cost out of the
    // measured time.
    const toolkit::Culture ru(QStringLiteral("ru_RU"));
    const QStringList texts = cells();
    for (auto _ : state) {
        double sum = 0;
        for (const QString &text : texts) {
            // A text that fails to parse adds zero and does not stop the run.
            sum += ru.parse(text).value_or(0);
        }
        // Keeps the compiler from dropping the parsing as unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(parse)->Unit(benchmark::kMillisecond);

void parseIcuOnly(benchmark::State &state)
{
    const toolkit::Culture ru(QStringLiteral("ru_RU"));
    const QStringList texts = cells();
    for (auto _ : state) {
        double sum = 0;
        for (const QString &text : texts) {
            // Calls the general path directly, so the difference from parse shows what the fast
            // path saves.
            sum += ru.parseGeneral(text).value_or(0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(parseIcuOnly)->Unit(benchmark::kMillisecond);

void parseQLocale(benchmark::State &state)
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QStringList texts = cells();
    for (auto _ : state) {
        double sum = 0;
        for (const QString &text : texts) {
            sum += ru.toDouble(text);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(parseQLocale)->Unit(benchmark::kMillisecond);

// Measures the opposite direction, on values from 0.01 to 124998.76. Summing the lengths makes
// each result count.
void format(benchmark::State &state)
{
    const toolkit::Culture ru(QStringLiteral("ru_RU"));
    for (auto _ : state) {
        qsizetype length = 0;
        for (int i = 0; i < 100000; ++i) {
            length += ru.format(i * 1.25 + 0.01).size();
        }
        benchmark::DoNotOptimize(length);
    }
    // The factor must equal the inner loop's bound, or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(format)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
