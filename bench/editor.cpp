// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links: editor testdoubles
// The editor's interactive targets on a document of about a million characters (10 000
// paragraphs, 400 printed pages). Targets, under 200 ms each:
// - find a term that occurs 10 000 times, in a shown text area, up to the repaint that shows
//   the highlights;
// - the page routine over the whole document;
// - a preview's first look: every page through the page routine (to know them all), then the
//   first one painted.
// References measured alongside: a plain case-insensitive scan of the text; painting every
// page up front, as Qt's own print preview does (text shaping makes that about a second for
// 20 000 printed lines whatever draws them); and laying out the document in the text area,
// which opening such a document costs before any command runs.
//
// Opening, as a person waits for it: the open command through the window until the text area
// has painted the document, for 100 000 to 1 000 000 short paragraphs (target: a million under
// 10 s) and for the 5 MB document of gen_big_rtf.py (target: under 0.5 s). Beside them the plain
// way the editor opened files before (the reader filling the document on view) and an office
// suite's headless conversion of the same files to text, where one is installed. Then typing,
// undo, the date stamp and find on the 5 MB document, up to the paint that shows them (target:
// under 100 ms, right after opening too: a long text's layout reaches its end without laying
// out what lies before it; the reference is Qt's layout, which laid out all of it first).

#include "editor/DocumentFile.h"
#include "editor/LazyDocumentLayout.h"
#include "editor/MyForm1.h"
#include "editor/PageRoutine.h"
#include "editor/RichTextArea.h"
#include "editor/TextCommands.h"
#include "testing/FixedClock.h"
#include "testing/MemoryClipboard.h"
#include "testing/RecordingPrinting.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Printing.h"
#include "toolkit/Services.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

namespace {

QString millionCharacters()
{
    QStringList paragraphs;
    for (int i = 0; i < 10000; ++i) {
        paragraphs << QStringLiteral("Запись %1: сегодня мы поднялись на ПЕРЕВАЛ и увидели озеро, "
                                     "синее как небо; вечером костёр и чай.")
                          .arg(i, 5, 10, QLatin1Char('0'));
    }
    return paragraphs.join(QLatin1Char('\n'));
}

const QString &text()
{
    static const QString content = millionCharacters();
    return content;
}

// What the preview does with each page: paint it into a picture, at printer resolution.
class PictureSurface final : public toolkit::PageSurface
{
public:
    explicit PictureSurface(QPicture &picture)
        : m_painter(&picture)
    {
        m_painter.scale(6, 6);
    }

    QRectF marginBounds() const override { return {0, 0, 627, 969}; }
    void fillRect(const QRectF &rect, const QColor &color) override
    {
        m_painter.fillRect(rect, color);
    }
    void drawText(const QString &text, const QFont &font, const QColor &color,
                  QPointF topLeft) override
    {
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(QRectF(topLeft, QSizeF(10000, 1000)), Qt::TextSingleLine, text);
    }
    void drawTextIn(const QString &text, const QFont &font, const QColor &color,
                    const QRectF &rect) override
    {
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(rect, Qt::TextWordWrap, text);
    }
    qreal lineHeight(const QFont &font) const override
    {
        return QFontMetricsF(font).height() * 100 / 96;
    }

private:
    QPainter m_painter;
};

// The routine alone: a surface that only counts what it is given.
class CountingSurface final : public toolkit::PageSurface
{
public:
    QRectF marginBounds() const override { return {0, 0, 627, 969}; }
    void fillRect(const QRectF &, const QColor &) override { }
    void drawText(const QString &text, const QFont &, const QColor &, QPointF) override
    {
        characters += text.size();
    }
    void drawTextIn(const QString &text, const QFont &, const QColor &, const QRectF &) override
    {
        characters += text.size();
    }
    qreal lineHeight(const QFont &) const override { return 20; }

    qsizetype characters = 0;
};

// Keeps a page's pieces to paint later, as a preview that paints pages when they come into view.
class RecordingSurface final : public toolkit::PageSurface
{
public:
    QRectF marginBounds() const override { return {0, 0, 627, 969}; }
    void fillRect(const QRectF &, const QColor &) override { }
    void drawText(const QString &text, const QFont &, const QColor &, QPointF topLeft) override
    {
        m_pieces.push_back({text, topLeft});
    }
    void drawTextIn(const QString &text, const QFont &, const QColor &, const QRectF &rect) override
    {
        m_pieces.push_back({text, rect.topLeft()});
    }
    qreal lineHeight(const QFont &) const override { return 20; }

    void replay(toolkit::PageSurface &surface, const QFont &font) const
    {
        for (const auto &[text, at] : m_pieces) {
            surface.drawText(text, font, Qt::black, at);
        }
    }

private:
    std::vector<std::pair<QString, QPointF>> m_pieces;
};

void findTenThousandMatches(benchmark::State &state)
{
    toolkit::MemoryClipboard clipboard;
    editor::RichTextArea area(clipboard);
    area.resize(1200, 800);
    area.setFont(QFont(QStringLiteral("Verdana"), 12));
    area.setPlainText(text());
    area.show();
    QApplication::processEvents();
    // The area lays out a long text bit by bit after opening; the find comes after that.
    area.document()->documentLayout()->blockBoundingRect(area.document()->lastBlock());
    qsizetype found = 0;
    for (auto _ : state) {
        found = editor::showOccurrences(area, QStringLiteral("перевал"));
        area.viewport()->repaint();
        state.PauseTiming();
        area.setFindHighlights({}, Qt::white);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (found != 10000) {
        state.SkipWithError("expected 10 000 matches");
    }
}
BENCHMARK(findTenThousandMatches)->Unit(benchmark::kMillisecond);

void scanReference(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor::findAll(text(), u"перевал").size());
    }
}
BENCHMARK(scanReference)->Unit(benchmark::kMillisecond);

const QFont &printFont()
{
    static const QFont font(QStringLiteral("Verdana"), 12);
    return font;
}

// One print job over the whole text as the editor runs it: the text's lines, then the page
// routine once per page, each page on the surface newPage gives. Returns the page count.
template<typename NewPage>
int printWholeText(NewPage newPage)
{
    // Made once and never destroyed: it must not outlive the application object.
    static const QTextDocument *document = [] {
        auto *made = new QTextDocument;
        made->setPlainText(text());
        return made;
    }();
    const QStringList lines = editor::printedLines(*document);
    qint32 line = 0;
    qint32 character = 0;
    int pages = 0;
    bool more = true;
    while (more) {
        ++pages;
        more = editor::printPage(lines, printFont(), newPage(), line, character);
    }
    return pages;
}

void pageRoutineOneMegabyte(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        CountingSurface surface;
        pages = printWholeText([&]() -> toolkit::PageSurface & { return surface; });
        benchmark::DoNotOptimize(surface.characters);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(pageRoutineOneMegabyte)->Unit(benchmark::kMillisecond);

void previewFirstLook(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        std::deque<RecordingSurface> recorded;
        pages = printWholeText([&]() -> toolkit::PageSurface & { return recorded.emplace_back(); });
        QPicture first;
        PictureSurface surface(first);
        recorded.front().replay(surface, printFont());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(previewFirstLook)->Unit(benchmark::kMillisecond);

// Every page painted, as Qt's print preview does before it shows anything.
void paintEveryPageReference(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        std::deque<QPicture> pictures;
        std::deque<PictureSurface> surfaces;
        pages = printWholeText([&]() -> toolkit::PageSurface & {
            return surfaces.emplace_back(pictures.emplace_back());
        });
    }
    state.counters["pages"] = pages;
}
BENCHMARK(paintEveryPageReference)->Unit(benchmark::kMillisecond);

void layoutReference(benchmark::State &state)
{
    for (auto _ : state) {
        QTextEdit area;
        area.resize(1200, 800);
        area.setPlainText(text());
        area.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(area.document()->documentLayout()->documentSize());
    }
}
BENCHMARK(layoutReference)->Unit(benchmark::kMillisecond);

// Documents opened through the window, as a person opens them: the open command with the
// dialog's answer, until the text area has painted the document. Each opening replaces the one
// before, so the old document's destruction is in the time too.

struct EditorWindow
{
    toolkit::ScriptedDialogs dialogs;
    toolkit::MemoryClipboard clipboard;
    toolkit::RecordingPrinting printing;
    toolkit::FixedClock clock{QDate(2024, 12, 19)};
    toolkit::Services services{dialogs, clipboard, printing, clock, {}};
    MyForm1 window{services};

    EditorWindow()
    {
        window.show();
        QApplication::processEvents();
    }
    editor::RichTextArea &area() const
    {
        return *window.findChild<editor::RichTextArea *>(QStringLiteral("richTextBox1"));
    }
    // Runs the event loop until the text area has painted.
    void waitForPaint() const
    {
        PaintSeen seen;
        area().viewport()->installEventFilter(&seen);
        area().viewport()->update();
        while (!seen.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        area().viewport()->removeEventFilter(&seen);
    }
    bool open(const QString &path)
    {
        dialogs.chooseFile(path);
        window.findChild<QAction *>(QStringLiteral("окрытьToolStripMenuItem"))->trigger();
        const bool opened = dialogs.plainMessages().isEmpty();
        dialogs.clearTranscript();
        return opened;
    }

    // Lays out the whole text, whichever layout the area has.
    void layOutAll() const
    {
        QAbstractTextDocumentLayout *layout = area().document()->documentLayout();
        if (auto *lazy = qobject_cast<editor::LazyDocumentLayout *>(layout)) {
            lazy->layOutAll();
        } else {
            layout->documentSize(); // Qt's lays out all to know it
        }
    }

    struct PaintSeen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                painted = true;
            }
            return false;
        }
    };
};

EditorWindow &editorWindow()
{
    // Made once and never destroyed: it must not outlive the application object.
    static EditorWindow *window = new EditorWindow;
    return *window;
}

QTemporaryDir &files()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    return *dir;
}

// Short paragraphs as a list or a diary has them, one "\par" after a few words each.
QString shortParagraphsFile(int paragraphs)
{
    const QString path = files().filePath(QStringLiteral("short-%1.rtf").arg(paragraphs));
    if (!QFile::exists(path)) {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 "
                         "Arial;}}\\f0\\fs24\n";
        rtf.reserve(paragraphs * 8);
        for (int i = 0; i < paragraphs; ++i) {
            rtf += "\\'f1\\'f2 " + QByteArray::number(i % 1000) + "\\par\n";
        }
        rtf += "}";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(rtf);
    }
    return path;
}

// The 5 MB document of mixed formatting that gen_big_rtf.py makes by default.
QString mixedFile()
{
    const QString path = files().filePath(QStringLiteral("mixed.rtf"));
    if (!QFile::exists(path)) {
        QProcess::execute(QStringLiteral("python3"),
                          {QStringLiteral(ZOREMKA_SHARED_DIR "/tools/gen_big_rtf.py"),
                           QStringLiteral("--out"), path});
    }
    return path;
}

void openThroughTheWindow(benchmark::State &state, const QString &path)
{
    EditorWindow &window = editorWindow();
    for (auto _ : state) {
        if (!window.open(path)) {
            state.SkipWithError("the editor did not open the file");
            return;
        }
        window.waitForPaint();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["paragraphs"] = window.area().document()->blockCount();
}

void openShortParagraphs(benchmark::State &state)
{
    openThroughTheWindow(state, shortParagraphsFile(int(state.range(0))));
}
BENCHMARK(openShortParagraphs)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void openMixedFiveMegabytes(benchmark::State &state)
{
    openThroughTheWindow(state, mixedFile());
}
BENCHMARK(openMixedFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain way, as the editor opened files before: the reader fills the document the area
// shows, which lays out the text again as it grows.
void readIntoTheShownDocument(benchmark::State &state, const QString &path)
{
    EditorWindow &window = editorWindow();
    for (auto _ : state) {
        QString error;
        if (!editor::readDocument(path, *window.area().document(), &error)) {
            state.SkipWithError("the reader did not read the file");
            return;
        }
        window.waitForPaint();
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

void openShortParagraphsReference(benchmark::State &state)
{
    readIntoTheShownDocument(state, shortParagraphsFile(int(state.range(0))));
}
BENCHMARK(openShortParagraphsReference)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void openMixedFiveMegabytesReference(benchmark::State &state)
{
    readIntoTheShownDocument(state, mixedFile());
}
BENCHMARK(openMixedFiveMegabytesReference)->Unit(benchmark::kMillisecond)->Iterations(1);

// The office suite's reading of the same file: a headless conversion to plain text, with a
// profile of its own so that no running instance takes the job. Skipped where it is not
// installed. Its start-up is in the time, as it is in a person's wait.
void officeSuiteConversion(benchmark::State &state, const QString &path)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        state.SkipWithError("no office suite installed (soffice)");
        return;
    }
    QTemporaryDir out;
    const QStringList arguments{QStringLiteral("-env:UserInstallation=file://")
                                    + out.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"),
                                QStringLiteral("--convert-to"),
                                QStringLiteral("txt"),
                                QStringLiteral("--outdir"),
                                out.path(),
                                path};
    for (auto _ : state) {
        QProcess process;
        process.start(office, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("the office suite failed to convert the file");
            return;
        }
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

void officeSuiteShortParagraphs(benchmark::State &state)
{
    officeSuiteConversion(state, shortParagraphsFile(int(state.range(0))));
}
BENCHMARK(officeSuiteShortParagraphs)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void officeSuiteMixedFiveMegabytes(benchmark::State &state)
{
    officeSuiteConversion(state, mixedFile());
}
BENCHMARK(officeSuiteMixedFiveMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The interactive commands on the 5 MB document, each up to the paint that shows its effect:
// right after the document opened (while the area lays out the rest of it when idle) and once
// all of it has been laid out.
enum class When { RightAfterOpening, LaidOut };

void runOnMixedDocument(benchmark::State &state, When when,
                        const std::function<void(EditorWindow &)> &command,
                        const std::function<void(EditorWindow &)> &undoIt = {})
{
    EditorWindow &window = editorWindow();
    const QString path = mixedFile();
    bool opened = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (when == When::RightAfterOpening || !opened) {
            if (!window.open(path)) {
                state.SkipWithError("the editor did not open the file");
                return;
            }
            opened = true;
            window.area().setFocus();
            window.waitForPaint();
            if (when == When::LaidOut) {
                window.layOutAll();
                window.waitForPaint();
            }
        }
        state.ResumeTiming();
        command(window);
        window.waitForPaint();
        if (undoIt) {
            state.PauseTiming();
            undoIt(window);
            window.waitForPaint();
            state.ResumeTiming();
        }
    }
}

void typeAtTheCaret(EditorWindow &window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ж"));
    QApplication::sendEvent(window.area().viewport()->parentWidget(), &press);
}

void undo(EditorWindow &window)
{
    window.window.findChild<QAction *>(QStringLiteral("отменитьToolStripMenuItem"))->trigger();
}

void caretTo(EditorWindow &window, QTextCursor::MoveOperation where)
{
    QTextCursor cursor = window.area().textCursor();
    cursor.movePosition(where);
    window.area().setTextCursor(cursor);
}

void typeAtTheStart(benchmark::State &state)
{
    runOnMixedDocument(state, When(state.range(0)), typeAtTheCaret, undo);
}
BENCHMARK(typeAtTheStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void typeAtTheEnd(benchmark::State &state)
{
    runOnMixedDocument(
        state, When(state.range(0)),
        [](EditorWindow &window) {
            caretTo(window, QTextCursor::End);
            typeAtTheCaret(window);
        },
        undo);
}
BENCHMARK(typeAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void undoTyping(benchmark::State &state)
{
    runOnMixedDocument(state, When(state.range(0)), [](EditorWindow &window) {
        typeAtTheCaret(window);
        undo(window);
    });
}
BENCHMARK(undoTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void dateStamp(benchmark::State &state)
{
    runOnMixedDocument(
        state, When(state.range(0)),
        [](EditorWindow &window) {
            window.window.findChild<QPushButton *>(QStringLiteral("button3"))->click();
        },
        undo);
}
BENCHMARK(dateStamp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void findInTheDocument(benchmark::State &state)
{
    runOnMixedDocument(state, When(state.range(0)), [](EditorWindow &window) {
        window.window.findChild<QLineEdit *>(QStringLiteral("textBox1"))
            ->setText(QStringLiteral("бюджет"));
        window.window.findChild<QPushButton *>(QStringLiteral("button1"))->click();
    });
}
BENCHMARK(findInTheDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a person does at once after opening a long letter, each timed from the key press or the
// click to the paint that shows it: Ctrl+End and a letter typed, Ctrl+End, a letter and Ctrl+Z,
// find the text's last word, the date stamp. The second argument: right after opening, once the
// whole text is laid out, right after opening with the text shaped as a short one is (kerning
// and ligatures with it), and right after opening in Qt's own layout, which places the end only
// once all the text before it is laid out (the way long texts were laid out before).
enum class AtOnce { CtrlEndAndType, CtrlEndTypeAndUndo, FindTheLastWord, DateStamp };
enum class Opened { Now, LaidOut, NowAndShaped, NowInQtsLayout };

// Lays the shown text out again in Qt's layout, from its start and lazily as after opening.
void layOutAsQtDoes(EditorWindow &window)
{
    QTextDocument &document = *window.area().document();
    document.setDocumentLayout(nullptr);
    document.documentLayout(); // Qt makes its own
}

// Lays the shown text out again, from its start and lazily as after opening, shaped throughout.
void shapeAsAShortText(EditorWindow &window)
{
    QTextDocument &document = *window.area().document();
    QFont font = document.defaultFont();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    document.setDefaultFont(font);
}

void pressKey(EditorWindow &window, int key, Qt::KeyboardModifiers modifiers,
              const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window.area(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&window.area(), &release);
}

void atOnceAfterOpening(benchmark::State &state)
{
    const auto what = AtOnce(state.range(0));
    const auto when = Opened(state.range(1));
    EditorWindow &window = editorWindow();
    const QString path = mixedFile();
    QString lastWord;
    for (auto _ : state) {
        state.PauseTiming();
        if (!window.open(path)) {
            state.SkipWithError("the editor did not open the file");
            return;
        }
        window.area().setFocus();
        window.waitForPaint();
        if (lastWord.isEmpty()) {
            const QString text = window.area().document()->lastBlock().text().trimmed();
            lastWord = text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1);
        }
        if (when == Opened::LaidOut) {
            window.layOutAll();
            window.waitForPaint();
        } else if (when == Opened::NowAndShaped) {
            shapeAsAShortText(window);
            window.waitForPaint();
        } else if (when == Opened::NowInQtsLayout) {
            layOutAsQtDoes(window);
            window.waitForPaint();
        }
        state.ResumeTiming();
        switch (what) {
        case AtOnce::CtrlEndAndType:
        case AtOnce::CtrlEndTypeAndUndo:
            pressKey(window, Qt::Key_End, Qt::ControlModifier);
            pressKey(window, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ж"));
            if (what == AtOnce::CtrlEndTypeAndUndo) {
                pressKey(window, Qt::Key_Z, Qt::ControlModifier);
            }
            break;
        case AtOnce::FindTheLastWord:
            window.window.findChild<QLineEdit *>(QStringLiteral("textBox1"))->setText(lastWord);
            window.window.findChild<QPushButton *>(QStringLiteral("button1"))->click();
            break;
        case AtOnce::DateStamp:
            window.window.findChild<QPushButton *>(QStringLiteral("button3"))->click();
            break;
        }
        window.waitForPaint();
    }
    const QTextBlock last = window.area().document()->lastBlock();
    const bool done = what == AtOnce::DateStamp ? last.text().contains(QStringLiteral("Дата: "))
                                                : window.area().textCursor().block() == last;
    if (!done) {
        state.SkipWithError("the command did not reach the end of the text");
    }
}
BENCHMARK(atOnceAfterOpening)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// How long after the first paint the area is still laying out the rest of the text while idle:
// a command that reaches the end waits at most this long. Arg 1: shaped as a short text.
void idleLayoutAfterOpening(benchmark::State &state)
{
    EditorWindow &window = editorWindow();
    const QString path = mixedFile();
    for (auto _ : state) {
        state.PauseTiming();
        if (!window.open(path)) {
            state.SkipWithError("the editor did not open the file");
            return;
        }
        window.waitForPaint();
        if (state.range(0) == 1) {
            shapeAsAShortText(window);
            window.waitForPaint();
        }
        state.ResumeTiming();
        const QTextBlock last = window.area().document()->lastBlock();
        while (last.layout()->lineCount() == 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
}
BENCHMARK(idleLayoutAfterOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
