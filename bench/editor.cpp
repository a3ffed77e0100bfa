// links: editor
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

#include "editor/PageRoutine.h"
#include "editor/RichTextArea.h"
#include "editor/TextCommands.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <deque>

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
