// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: rtf
// The RTF reader and writer on the generated 5 MB document (20 000 paragraphs of mixed
// formatting and Cyrillic), against a reference pass that only scans the bytes and groups.
// Targets: read and build under 1 s, write under 1 s, each within 10x of the scan. The reader
// alone, into a document no window shows; bench_editor times opening through the window, up to
// the first paint, beside an office suite's reading of the same files.

#include "editor/rtf/Rtf.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Generated
{
    QByteArray rtf;
    QString text; // one line per paragraph, U+2028 for \line, tab for \tab
};

std::optional<Generated> generate(bool raw8bit)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return std::nullopt;
    }
    const QString rtfPath = dir.filePath(QStringLiteral("big.rtf"));
    const QString textPath = dir.filePath(QStringLiteral("big.txt"));
    QStringList arguments{QStringLiteral(ZOREMKA_SHARED_DIR "/tools/gen_big_rtf.py"),
                          QStringLiteral("--out"), rtfPath, QStringLiteral("--text-out"), textPath};
    if (raw8bit) {
        arguments.append(QStringLiteral("--raw-8bit"));
    }
    QProcess process;
    process.start(QStringLiteral("python3"), arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    QFile rtf(rtfPath);
    QFile text(textPath);
    if (!rtf.open(QIODevice::ReadOnly) || !text.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Generated generated{rtf.readAll(), QString::fromUtf8(text.readAll())};
    if (generated.text.endsWith(QLatin1Char('\n'))) {
        generated.text.chop(1);
    }
    return generated;
}

const Generated *document(bool raw8bit)
{
    static std::optional<Generated> plain;
    static std::optional<Generated> raw;
    std::optional<Generated> &slot = raw8bit ? raw : plain;
    if (!slot) {
        slot = generate(raw8bit);
    }
    return slot ? &*slot : nullptr;
}

// The reference: one pass over the bytes that follows groups, control words and escapes, as
// any RTF reader must, and builds nothing.
std::size_t scanBytesAndGroups(const QByteArray &data)
{
    std::size_t depth = 0;
    std::size_t maxDepth = 0;
    std::size_t words = 0;
    std::size_t textBytes = 0;
    const char *p = data.constData();
    const char *end = p + data.size();
    while (p < end) {
        const char c = *p++;
        if (c == '{') {
            maxDepth = std::max(maxDepth, ++depth);
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            ++words;
            while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) {
                ++p;
            }
            while (p < end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
                ++p;
            }
        } else if (c != '\r' && c != '\n') {
            ++textBytes;
        }
    }
    return maxDepth + words + textBytes;
}

bool sameText(const QTextDocument &read, const Generated &generated)
{
    return read.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')) == generated.text;
}

void setBytes(benchmark::State &state, const Generated &generated)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * generated.rtf.size());
    state.counters["MB"] = double(generated.rtf.size()) / 1e6;
}

void BM_ScanBytesAndGroups(benchmark::State &state)
{
    const Generated *generated = document(false);
    if (!generated) {
        state.SkipWithError("gen_big_rtf.py did not run");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanBytesAndGroups(generated->rtf));
    }
    setBytes(state, *generated);
}

void readAndBuild(benchmark::State &state, bool raw8bit)
{
    const Generated *generated = document(raw8bit);
    if (!generated) {
        state.SkipWithError("gen_big_rtf.py did not run");
        return;
    }
    {
        QTextDocument check;
        if (!rtf::read(generated->rtf, check) || !sameText(check, *generated)) {
            state.SkipWithError("the text read differs from the generator's text");
            return;
        }
    }
    for (auto _ : state) {
        // The document's destruction is counted: opening the next file destroys it.
        auto read = std::make_unique<QTextDocument>();
        rtf::read(generated->rtf, *read);
        benchmark::DoNotOptimize(read->blockCount());
        read.reset();
    }
    setBytes(state, *generated);
}

// Many short paragraphs, as a long list or diary has them: the cost per paragraph.
void BM_ReadAndBuildShortParagraphs(benchmark::State &state)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 "
                     "Arial;}}\\f0\\fs24\n";
    for (int i = 0; i < state.range(0); ++i) {
        rtf += "\\'f1\\'f2 " + QByteArray::number(i % 1000) + "\\par\n";
    }
    rtf += "}";
    for (auto _ : state) {
        auto read = std::make_unique<QTextDocument>();
        rtf::read(rtf, *read);
        benchmark::DoNotOptimize(read->blockCount());
        read.reset();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * rtf.size());
    state.counters["MB"] = double(rtf.size()) / 1e6;
}

void BM_ReadAndBuild(benchmark::State &state)
{
    readAndBuild(state, false);
}

void BM_ReadAndBuildWithRaw8BitRuns(benchmark::State &state)
{
    readAndBuild(state, true);
}

void BM_Write(benchmark::State &state)
{
    const Generated *generated = document(false);
    if (!generated) {
        state.SkipWithError("gen_big_rtf.py did not run");
        return;
    }
    QTextDocument read;
    rtf::read(generated->rtf, read);
    QByteArray written;
    for (auto _ : state) {
        written = rtf::write(read);
        benchmark::DoNotOptimize(written.size());
    }
    QTextDocument again;
    if (!rtf::read(written, again) || !sameText(again, *generated)) {
        state.SkipWithError("the written document reads back with other text");
    }
    setBytes(state, *generated);
    state.counters["written MB"] = double(written.size()) / 1e6;
}

// The floor that Qt sets: the same paragraphs and runs, already at hand, put into a new
// document through QTextCursor, the way the reader builds it.
void BM_QtBuildAloneFloor(benchmark::State &state)
{
    const Generated *generated = document(false);
    if (!generated) {
        state.SkipWithError("gen_big_rtf.py did not run");
        return;
    }
    QTextDocument read;
    rtf::read(generated->rtf, read);
    struct Run
    {
        QString text;
        QTextCharFormat format;
    };
    struct Paragraph
    {
        QTextBlockFormat format;
        std::vector<Run> runs;
    };
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph{block.blockFormat(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            paragraph.runs.push_back({it.fragment().text(), it.fragment().charFormat()});
        }
        paragraphs.push_back(std::move(paragraph));
    }
    for (auto _ : state) {
        auto built = std::make_unique<QTextDocument>();
        built->setUndoRedoEnabled(false);
        QTextCursor cursor(built.get());
        cursor.beginEditBlock();
        bool first = true;
        for (const Paragraph &paragraph : paragraphs) {
            if (first) {
                cursor.setBlockFormat(paragraph.format);
                first = false;
            } else {
                cursor.insertBlock(paragraph.format);
            }
            for (const Run &run : paragraph.runs) {
                cursor.insertText(run.text, run.format);
            }
        }
        cursor.endEditBlock();
        benchmark::DoNotOptimize(built->blockCount());
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
    setBytes(state, *generated);
}

BENCHMARK(BM_ScanBytesAndGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadAndBuildWithRaw8BitRuns)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadAndBuildShortParagraphs)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QtBuildAloneFloor)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
