// The editor's page routine on the recording printer: lines per page, characters per printed
// line, empty lines, the trailing empty page and the print position that outlives a job.

#include "editor/PageRoutine.h"

#include "tests/support/TestServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::PageOp;
using toolkit::RecordedPage;

namespace {

struct Printout
{
    std::vector<std::vector<QString>> pages; // the texts drawn, page by page
};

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

    toolkit::PrintDocument documentOf(const QStringList &lines)
    {
        toolkit::PrintDocument document;
        document.printPage = [this, lines](toolkit::PageSurface &surface) {
            return editor::printPage(lines, m_font, surface, m_line, m_char);
        };
        return document;
    }

    Printout print(const QStringList &lines)
    {
        m_printing.render(documentOf(lines));
        Printout printout;
        for (const RecordedPage &page : m_printing.pages) {
            printout.pages.push_back(textsOf(page));
        }
        return printout;
    }

    static std::vector<size_t> lineCounts(const Printout &printout)
    {
        std::vector<size_t> counts;
        for (const auto &page : printout.pages) {
            counts.push_back(page.size());
        }
        return counts;
    }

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

TEST_F(PageRoutine, LongLineWithoutBlanksSplitsAtSeventyFourCharacters)
{
    const QString line = QString(200, QChar(u'ж'));
    const Printout printout = print({line});
    ASSERT_EQ(printout.pages.size(), 1u);
    ASSERT_EQ(printout.pages[0].size(), 3u);
    EXPECT_EQ(printout.pages[0][0].size(), 74);
    EXPECT_EQ(printout.pages[0][1].size(), 74);
    EXPECT_EQ(printout.pages[0][2].size(), 52);
    EXPECT_EQ(printout.pages[0][0] + printout.pages[0][1] + printout.pages[0][2], line);
}

TEST_F(PageRoutine, PageBreakInsideALongLineContinuesOnTheNextPage)
{
    QStringList lines = numberedLines(49);
    lines << QString(200, QChar(u'x'));
    const Printout printout = print(lines);
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 2}));
    EXPECT_EQ(printout.pages[0].back(), QString(74, QChar(u'x')));
    EXPECT_EQ(printout.pages[1][0], QString(74, QChar(u'x')));
    EXPECT_EQ(printout.pages[1][1], QString(52, QChar(u'x')));
}

TEST_F(PageRoutine, LongLinesBreakAfterTheirLastBlank)
{
    const QString first = QString(60, QChar(u'а')) + u' ';
    const QString second = QString(30, QChar(u'б')) + u' ' + QString(20, QChar(u'в'));
    const Printout printout = print({first + second});
    ASSERT_EQ(printout.pages.size(), 1u);
    EXPECT_EQ(printout.pages[0], (std::vector<QString>{first, second}));
}

TEST_F(PageRoutine, EmptyLinesTakeNoSpace)
{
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
    lines << QString() << QString();
    const Printout printout = print(lines);
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 0}));
}

TEST_F(PageRoutine, EmptyDocumentPrintsOneEmptyPage)
{
    QTextDocument document;
    const Printout printout = print(editor::printedLines(document));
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
    stopsAfterOnePage.printPage = [&](toolkit::PageSurface &surface) {
        document.printPage(surface);
        return false;
    };
    m_printing.render(stopsAfterOnePage);
    EXPECT_EQ(m_line, 50);
    // ...where the next job begins.
    const Printout printout = print(lines);
    EXPECT_EQ(lineCounts(printout), (std::vector<size_t>{50, 20}));
    EXPECT_EQ(printout.pages[0].front(), QStringLiteral("Строка 51"));
    EXPECT_EQ(m_line, 0);
}

TEST_F(PageRoutine, PositionBeyondAShorterDocumentEndsTheJob)
{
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
    cursor.insertText(QString(QChar::LineSeparator) + u"Третья"_s);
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
    EXPECT_TRUE(pdf.readAll().contains("/Count 3"));
    EXPECT_EQ(line, 0);
}

} // namespace
