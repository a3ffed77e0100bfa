// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor's page routine on the recording printer: lines per page, characters per printed
// line, empty lines, the trailing empty page and the print position that outlives a job.

#include "editor/PageRoutine.h"

#include "tests/support/TestServices.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::PageOp;
using toolkit::RecordedPage;

namespace {

// Feeds lists of lines to editor::printPage, first on a recording printer and at the end through
// real PDF output, and checks which pieces of text land on which page. The fixture wraps the lines
// in a PrintDocument whose callback passes its line and character counters to printPage, which
// moves them on as it prints. A render therefore begins wherever those counters stand, and a job
// that runs to its end is expected to leave them at zero. The recorded pages are then boiled down
// to drawn texts and counts, except where a test needs positions, fonts or colours and reads the
// operations themselves.
struct Printout
{
    // A page without text keeps its place as an empty inner vector, so a blank page can be told
    // from a page that was never printed.
    std::vector<std::vector<QString>> pages; // the texts drawn, page by page
};

// Keeps the order of drawing and passes over operations of other kinds, so the size of the result
// counts drawn texts alone.
std::vector<QString> textsOf(const RecordedPage &page)
{
    std::vector<QString> texts;
    for (const PageOp &op : page.ops) {
        if (op.kind == PageOp::Text) {
            texts.push_back(op.text);
        }
    }
    return texts;
}

class PageRoutine : public testing::Test
{
protected:
    void TearDown() override
    {
        m_line = 0;
        m_char = 0;
    }

    // The callback holds its own copy of the lines but reaches the font and the position through
    // this, so the document must not outlive the fixture, and documents made here share one
    // position.
    toolkit::PrintDocument documentOf(const QStringList &lines)
    {
        toolkit::PrintDocument document;
        document.printPage = [this, lines](toolkit::PageSurface &surface) {
            // The result tells the printer whether to ask for another page; the moved counters
            // tell the next call where to go on.
            return editor::printPage(lines, m_font, surface, m_line, m_char);
        };
        return document;
    }

    // Prints from the current position, not necessarily from the first line. The second job in
    // PositionLeftByAnUnfinishedJobStartsTheNextOne counts on render replacing the pages of the
    // job before.
    Printout print(const QStringList &lines)
    {
        m_printing.render(documentOf(lines));
        Printout printout;
        for (const RecordedPage &page : m_printing.pages) {
            printout.pages.push_back(textsOf(page));
        }
        return printout;
    }

    // Counts printed pieces, not source lines: a line of 200 narrow letters adds 3.
    static std::vector<size_t> lineCounts(const Printout &printout)
    {
        std::vector<size_t> counts;
        for (const auto &page : printout.pages) {
            counts.push_back(page.size());
        }
        return counts;
    }

    // Numbers start at 1 while positions start at 0, so the line at position 50 reads "Строка 51".
    static QStringList numberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            lines << QStringLiteral("Строка %1").arg(i);
        }
        return lines;
    }

    toolkit::RecordingPrinting m_printing;
    QFont m_font{QStringLiteral("Verdana"), 12};
    // Index of the line to go on with: after a first page of 50 lines it is 50. Tests set it
    // before a print or read it afterwards.
    qint32 m_line = 0;
    qint32 m_char = 0;
};

TEST_F(PageRoutine, ShortLinesFillPagesOfFiftyLines)
{
    const Printout printout = print(numberedLines(120));
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 50, 20}));
    EXPECT_EQ(printout.pages[1].front(), QStringLiteral("Строка 51"));
    EXPECT_EQ(printout.pages[2].back(), QStringLiteral("Строка 120"));
    EXPECT_EQ(m_line, 0);
    EXPECT_EQ(m_char, 0);
}

// Narrow letters, so that 74 of them fit between the margins and the character cap decides.
const QChar narrow = u'l';

TEST_F(PageRoutine, LongLineWithoutBlanksSplitsAtSeventyFourCharacters)
{
    const QString line = QString(200, narrow);
    const Printout printout = print({line});
    ASSERT_EQ(printout.pages.size(), 1u);
    ASSERT_EQ(printout.pages[0].size(), 3u);
    EXPECT_EQ(printout.pages[0][0].size(), 74);
    EXPECT_EQ(printout.pages[0][1].size(), 74);
    EXPECT_EQ(printout.pages[0][2].size(), 52);
    // Joined again, the pieces must give back the line, which shows that no letter is dropped or
    // repeated at a cut.
    EXPECT_EQ(printout.pages[0][0] + printout.pages[0][1] + printout.pages[0][2], line);
}

TEST_F(PageRoutine, PageBreakInsideALongLineContinuesOnTheNextPage)
{
    QStringList lines = numberedLines(49);
    // The first 74 letters take the fiftieth place on page one; the other 126 must go on from
    // there as 74 and 52, so the position inside the line has to survive the page break.
    lines << QString(200, narrow);
    const Printout printout = print(lines);
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 2}));
    EXPECT_EQ(printout.pages[0].back(), QString(74, narrow));
    EXPECT_EQ(printout.pages[1][0], QString(74, narrow));
    EXPECT_EQ(printout.pages[1][1], QString(52, narrow));
}

TEST_F(PageRoutine, LongLinesBreakAfterTheirLastBlank)
{
    // The line has 61 + 51 = 112 characters. A cut at the cap of 74 would take 13 characters of
    // the second part along; the cut goes back to the blank instead, which stays at the end of the
    // first piece. The blank inside the second part causes no cut, as its 51 characters fit.
    const QString first = QString(60, narrow) + u' ';
    const QString second = QString(30, narrow) + u' ' + QString(20, narrow);
    const Printout printout = print({first + second});
    ASSERT_EQ(printout.pages.size(), 1u);
    EXPECT_EQ(printout.pages[0], (std::vector<QString>{first, second}));
}

// The width of a text in hundredths of an inch, as the recording printer's paper takes it.
qreal widthOn100Dpi(const QString &text, const QFont &font)
{
    // The image is never drawn on; it lends the metrics its resolution. At 100 dots per inch, set
    // as 3937 dots per metre, one pixel is a hundredth of an inch, so a font sized in points is
    // measured in the paper's unit.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(100 / 0.0254));
    device.setDotsPerMeterY(qRound(100 / 0.0254));
    return QFontMetricsF(font, &device).horizontalAdvance(text);
}

// Wide letters end a piece where it still fits between the margins (627 hundredths of an inch
// on A4): after the last blank that fits, or inside a word longer than the line. Each piece is
// the longest that fits: the next word, or the next letter of a long word, would not.
TEST_F(PageRoutine, PiecesEndWhereTheyStillFitTheWidth)
{
    // A4 is about 827 hundredths of an inch wide; less two margins of 100 that leaves 627.
    const qreal width = 627;
    const QString lines[] = {
        QString(200, u'ж'),
        u"Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
        u"хозяйства, и всё это будет видно в распечатке без потерь."_s,
        u"Ж"_s + QString(100, u'Ш') + u" конец"_s,
    };
    for (const QString &line : lines) {
        const Printout printout = print({line});
        ASSERT_EQ(printout.pages.size(), 1u);
        const std::vector<QString> &pieces = printout.pages[0];
        QString joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const QString &piece = pieces[i];
            // Trimmed because the blank that ends a piece may hang over the margin without
            // anything visible standing there.
            EXPECT_LE(widthOn100Dpi(piece.trimmed(), m_font), width) << piece.toStdString();
            EXPECT_LE(piece.size(), 74);
            if (i + 1 < pieces.size()) {
                const QString next = pieces[i + 1];
                const bool wordEnds = piece.endsWith(u' ');
                // Adds the least that could have followed: up to the next blank after a finished
                // word, or a single letter inside a broken one. The check below holds only where
                // the width ends the piece rather than the cap of 74, so the sample lines have to
                // be wide enough.
                const QString more = wordEnds ? piece + next.section(u' ', 0, 0) : piece + next[0];
                EXPECT_GT(widthOn100Dpi(more, m_font), width) << piece.toStdString();
            }
            joined += piece;
        }
        EXPECT_EQ(joined, line);
    }
}

TEST_F(PageRoutine, EmptyLinesTakeNoSpace)
{
    // Rendered directly because print() keeps the texts and drops the rectangles compared below.
    m_printing.render(documentOf({u"A"_s, QString(), u"B"_s}));
    ASSERT_EQ(m_printing.pages.size(), 1u);
    const std::vector<PageOp> &ops = m_printing.pages[0].ops;
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, u"A"_s);
    EXPECT_EQ(ops[1].text, u"B"_s);
    EXPECT_GT(ops[1].rect.top(), ops[0].rect.top());
    const qreal lineHeight = ops[1].rect.top() - ops[0].rect.top();
    EXPECT_LT(lineHeight, 40) << "one line height, in hundredths of an inch";
}

TEST_F(PageRoutine, FullPageFollowedByEmptyLinesGivesOneMoreEmptyPage)
{
    QStringList lines = numberedLines(50);
    // Lines remain after the fiftieth, so a second page is begun; being empty, they draw nothing
    // on it, hence the count of 0.
    lines << QString() << QString();
    const Printout printout = print(lines);
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 0}));
}

TEST_F(PageRoutine, EmptyDocumentPrintsOneEmptyPage)
{
    QTextDocument document;
    const Printout printout = print(editor::printedLines(document));
    // The braces make a vector with one element of value 0, that is one page without text, not an
    // empty vector.
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{0}));
}

TEST_F(PageRoutine, EveryPieceIsBlackInTheGivenFontAtTheMarginsLeft)
{
    m_printing.render(documentOf(numberedLines(3)));
    ASSERT_EQ(m_printing.pages.size(), 1u);
    const std::vector<PageOp> &ops = m_printing.pages[0].ops;
    ASSERT_EQ(ops.size(), 3u);
    for (const PageOp &op : ops) {
        EXPECT_EQ(op.kind, PageOp::Text);
        EXPECT_EQ(op.color, QColor(Qt::black));
        EXPECT_EQ(op.font.family(), m_font.family());
        // Compared with the first piece rather than a fixed number, so this shows a common left
        // edge, not where the margin lies.
        EXPECT_EQ(op.rect.left(), ops[0].rect.left());
    }
    EXPECT_DOUBLE_EQ(ops[2].rect.top() - ops[1].rect.top(), ops[1].rect.top() - ops[0].rect.top());
}

TEST_F(PageRoutine, PositionLeftByAnUnfinishedJobStartsTheNextOne)
{
    const QStringList lines = numberedLines(120);
    toolkit::PrintDocument document = documentOf(lines);
    // A job that stopped after its first page leaves the position at line 50...
    toolkit::PrintDocument stopsAfterOnePage;
    // Lets the real callback print a page and move the position, then answers that no page
    // follows, whatever the callback returned.
    stopsAfterOnePage.printPage = [&](toolkit::PageSurface &surface) {
        document.printPage(surface);
        return false;
    };
    m_printing.render(stopsAfterOnePage);
    EXPECT_EQ(m_line, 50);
    // ...where the next job begins.
    const Printout printout = print(lines);
    // 120 lines less the 50 already printed leave 70, which makes 50 and 20.
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 20}));
    EXPECT_EQ(printout.pages[0].front(), QStringLiteral("Строка 51"));
    EXPECT_EQ(m_line, 0);
}

TEST_F(PageRoutine, PositionBeyondAShorterDocumentEndsTheJob)
{
    // A position such as a longer text could leave behind. The job has to end after one page
    // without text and reset both counters, or the next one would start out of range too.
    m_line = 500;
    m_char = 7;
    const Printout printout = print(numberedLines(3));
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{0}));
    EXPECT_EQ(m_line, 0);
    EXPECT_EQ(m_char, 0);
}

TEST(PrintedLines, SplitAtParagraphAndLineBreaksWithoutPictures)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Первая\n"
                                         "Вторая"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // A line separator breaks the line without starting a new paragraph, so two paragraphs must
    // yield three printed lines.
    cursor.insertText(QString(QChar::LineSeparator) + u"Третья"_s);
    // A picture stands in the document's text as an object replacement character, which must not
    // turn up in the printed line; the image itself need not exist for that.
    cursor.insertImage(QStringLiteral("missing.png"));
    EXPECT_EQ(editor::printedLines(document), (QStringList{u"Первая"_s, u"Вторая"_s, u"Третья"_s}));
}

TEST(PageRoutineOnPaper, PrintsThreePagesOfAHundredAndTwentyLinesToPdf)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i) {
        lines << QStringLiteral("Строка %1").arg(i);
    }
    qint32 line = 0;
    qint32 character = 0;
    toolkit::PrintDocument document;
    document.printPage = [&](toolkit::PageSurface &surface) {
        return editor::printPage(lines, QFont(QStringLiteral("Verdana"), 12), surface, line,
                                 character);
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("editor.pdf"));
    ASSERT_TRUE(toolkit::printToPdf(document, path));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The page tree of a PDF states its number of pages as /Count; finding it in the raw bytes
    // requires that this object is written uncompressed.
    EXPECT_TRUE(pdf.readAll().contains("/Count 3"));
    EXPECT_EQ(line, 0);
}

// Each word that pdftotext finds on the first page of a PDF, with its box in points.
struct PrintedWord
{
    QRectF box;
    QString text;
};

// Sets pageWidth only once the tool has run; the caller starts it at 0, so a failed run also stops
// at its check of the width. The failure is added without a fatal assertion because those cannot
// return a value.
std::vector<PrintedWord> wordsOf(const QString &pdf, qreal &pageWidth)
{
    QProcess pdftotext;
    // -bbox writes the words with their boxes as markup, -l 1 stops after the first page, and the
    // last dash sends the result to standard output.
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) did not run";
        return {};
    }
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression page(uR"re(<page width="([\d.]+)")re"_s);
    pageWidth = page.match(html).captured(1).toDouble();
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    std::vector<PrintedWord> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // The ampersand comes last: "&amp;lt;" has to become "&lt;", and replacing it first would
        // turn that into "<".
        text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        words.push_back({QRectF(topLeft, bottomRight), text});
    }
    return words;
}

QString withoutBlanks(QString text)
{
    // The tool gives words without the blanks between them, so the source text must lose its
    // blanks before the two can be compared.
    text.remove(QRegularExpression(u"\\s"_s));
    return text;
}

// Through a real PDF print (A4, one-inch margins) in the editor's font: no glyph stands beyond
// the right margin and no character is lost, with wide letters, ordinary Russian words and a
// word longer than a line.
TEST(PageRoutineOnPaper, EveryPrintedLineStaysWithinTheMargins)
{
    const QStringList lines = {
        QString(74, u'ж'),
        u"Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
        u"хозяйства. Съешь же ещё этих мягких французских булок, да выпей чаю: в чащах юга "
        u"жил бы цитрус, да, но фальшивый экземпляр."_s,
        u"ЩЩЩЩЩЩЩЩЩЩ "_s + u"Превысокомногорассмотрительствующий"_s.repeated(3),
    };
    qint32 line = 0;
    qint32 character = 0;
    toolkit::PrintDocument document;
    document.printPage = [&](toolkit::PageSurface &surface) {
        return editor::printPage(lines, QFont(u"Verdana"_s, 12), surface, line, character);
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(u"editor.pdf"_s);
    ASSERT_TRUE(toolkit::printToPdf(document, path));

    qreal pageWidth = 0;
    const std::vector<PrintedWord> words = wordsOf(path, pageWidth);
    ASSERT_GT(pageWidth, 590) << "A4 is 595 points wide";
    const qreal left = 72;
    // One inch is 72 points, so on A4 the text has to end at about 595 - 72 = 523; the half point
    // below allows for rounding in the boxes.
    const qreal right = pageWidth - 72;
    QString printed;
    for (const PrintedWord &word : words) {
        EXPECT_GE(word.box.left(), left - 0.5) << word.text.toStdString();
        EXPECT_LE(word.box.right(), right + 0.5) << word.text.toStdString();
        printed += word.text;
    }
    // Needs the whole text on the first page and the words in printed order, since wordsOf reads
    // no further page and the words are joined as they come.
    EXPECT_EQ(printed, withoutBlanks(lines.join(QString())));
}

} // namespace
