// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Printing: the page routine runs once per page on surfaces measured in hundredths of an inch
// with the origin at the margins — recorded for tests, painted into a real PDF and into page
// pictures — and printing without a printer goes into a PDF file the user names instead of
// failing before any dialog, or writing a stray file.

#include "toolkit/Printing.h"

#include "tests/support/NoPrinter.h"
#include "tests/support/QtMessages.h"
#include "tests/support/TestServices.h"
#include "tests/toolkit/ModalScript.h"

#include <QAction>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;
using testing_support::ModalScript;

namespace {

// Sends small paged documents through several outputs: RecordingPrinting, which keeps the pages as
// lists of operations; printToPdf and printToImages, whose bytes and pixels are examined; and
// QtPrinting, whose dialogs a ModalScript answers. Most tests print a RowsDocument: beginPrint
// rewinds it, and printPage fills one page and says whether rows remain. Its counters tell a
// refused job from a printed one and show how often the pages were run. A dialog's step has to be
// queued before the call that opens the dialog, because that call returns only once the dialog has
// closed.
constexpr qreal rowHeight = 24;

// Rows of 24 hundredths, as many as fit a page's margin area, as the tables print them.
struct RowsDocument
{
    int rows = 0;
    // First row not yet printed. It carries over from one page call to the next, so a run
    // continues where the last page stopped until beginPrint sets it back to 0.
    int next = 0;
    int begins = 0;
    int pageCalls = 0;
    PrintDocument document;

    // Both callbacks capture this, so the object must outlive every use of its document and must
    // not be copied: a copy's callbacks would still count and draw through the original.
    RowsDocument(int rowCount, bool landscape)
        : rows(rowCount)
    {
        document.documentName = u"Таблица"_s;
        document.landscape = landscape;
        document.beginPrint = [this] {
            ++begins;
            next = 0;
        };
        document.printPage = [this](PageSurface &surface) {
            ++pageCalls;
            const QRectF area = surface.marginBounds();
            qreal y = area.top();
            // A row is drawn only if it fits whole: in a height of 969, 40 rows end at 960 and the
            // next would end at 984. An area lower than one row would draw nothing and still ask
            // for another page.
            while (next < rows && y + rowHeight <= area.bottom()) {
                const QRectF cell(area.left(), y, 200, rowHeight);
                surface.fillRect(cell, Qt::yellow);
                surface.drawTextIn(QString::number(next), QFont(u"DejaVu Sans"_s, 10), Qt::black,
                                   cell);
                y += rowHeight;
                ++next;
            }
            // True asks for another page. With 80 rows in portrait the second page ends with next
            // == rows and returns false, so no blank page follows an exact fit.
            return next < rows;
        };
    }
};

// Each row draws one fill and one text, so counting the texts counts the rows.
int rowsOn(const RecordedPage &page)
{
    return int(std::count_if(page.ops.begin(), page.ops.end(),
                             [](const PageOp &op) { return op.kind == PageOp::TextIn; }));
}

TEST(RecordingPrinting, a4WithInchMarginsGivesFortyRowsPortraitAndTwentySixLandscape)
{
    struct Case
    {
        bool landscape;
        QSizeF area;
        std::vector<int> rowsPerPage;
    };
    // A4 is about 827 by 1169 hundredths of an inch, and an inch off each side leaves 627 by 969.
    // At 24 a row, 969 holds 40 rows and 627 holds 26, so 100 rows split into 40 + 40 + 20 or 3 *
    // 26 + 22.
    const Case cases[] = {
        {false, {627, 969}, {40, 40, 20}},
        {true, {969, 627}, {26, 26, 26, 22}},
    };
    for (const Case &c : cases) {
        RecordingPrinting printing;
        RowsDocument rows(100, c.landscape);
        QRectF bounds;
        // Copied before the member is replaced: the wrapper below takes its place, and calling the
        // member from there would call the wrapper itself again.
        const auto routine = rows.document.printPage;
        rows.document.printPage = [&](PageSurface &surface) {
            bounds = surface.marginBounds();
            return routine(surface);
        };
        EXPECT_EQ(printing.print(rows.document, {}), PrintResult::Printed);
        EXPECT_EQ(bounds, QRectF(QPointF(0, 0), c.area)) << "landscape " << c.landscape;
        // Must stop on a wrong page count, because the loop below indexes the recorded pages by
        // the expected list.
        ASSERT_EQ(printing.pages.size(), c.rowsPerPage.size()) << "landscape " << c.landscape;
        for (size_t i = 0; i < c.rowsPerPage.size(); ++i) {
            EXPECT_EQ(rowsOn(printing.pages[i]), c.rowsPerPage[i]) << "page " << i;
        }
        EXPECT_EQ(printing.lastLandscape, c.landscape);
        EXPECT_EQ(printing.lastDocumentName, u"Таблица"_s);
    }
}

TEST(RecordingPrinting, recordsEveryCallOfTheLastRun)
{
    RecordingPrinting printing;
    RowsDocument rows(2, false);
    printing.preview(rows.document);
    EXPECT_EQ(printing.print(rows.document, {true, false, true}), PrintResult::Printed);
    EXPECT_EQ(rows.begins, 2); // every run starts from the first page
    EXPECT_EQ(printing.runs, 2);
    // The counters add up over both runs, while pages keeps the last run only: the preview and the
    // print each drew one page, yet a single page is found below.
    EXPECT_EQ(printing.previews, 1);
    EXPECT_EQ(printing.printDialogs, 1);
    EXPECT_TRUE(printing.lastOptions.allowCurrentPage);
    EXPECT_TRUE(printing.lastOptions.allowSomePages);

    ASSERT_EQ(printing.pages.size(), 1u);
    const std::vector<PageOp> &ops = printing.pages[0].ops;
    // Two rows, each a fill followed by its text, so ops[3] is the text of row 1, whose top is at
    // 24.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, PageOp::Fill);
    EXPECT_EQ(ops[0].rect, QRectF(0, 0, 200, 24));
    EXPECT_EQ(ops[0].color, QColor(Qt::yellow));
    EXPECT_EQ(ops[3].kind, PageOp::TextIn);
    EXPECT_EQ(ops[3].text, u"1"_s);
    EXPECT_EQ(ops[3].rect, QRectF(0, 24, 200, 24));
}

TEST(RecordingPrinting, theDialogsAnswer)
{
    RecordingPrinting printing;
    RowsDocument rows(5, false);
    printing.nextAnswer = PrintResult::Cancelled;
    EXPECT_EQ(printing.print(rows.document, {}), PrintResult::Cancelled);
    // A direct print has no dialog to cancel, so it goes through after a cancelled one; Failed,
    // further down, stops both kinds.
    EXPECT_EQ(printing.printDirect(rows.document), PrintResult::Printed);
    printing.nextAnswer = PrintResult::Failed;
    EXPECT_EQ(printing.print(rows.document, {}), PrintResult::Failed);
    EXPECT_EQ(printing.printDirect(rows.document), PrintResult::Failed);
    // Each print() counts as a dialog whatever the answer, and the direct prints add nothing.
    EXPECT_EQ(printing.printDialogs, 2);
    EXPECT_EQ(printing.runs, 1); // only the direct print that did not fail
}

TEST(RecordingPrinting, aRoutineThatNeverEndsIsStopped)
{
    RecordingPrinting printing;
    PrintDocument endless;
    // Always asks for another page, so only the limit of maxPrintedPages can end the run.
    endless.printPage = [](PageSurface &) {
        return true;
    };
    printing.render(endless);
    EXPECT_EQ(printing.pages.size(), size_t(maxPrintedPages));
}

TEST(RecordingPrinting, lineHeightIsTheFontsLineSpacingInHundredthsOfAnInch)
{
    RecordingPrinting printing;
    qreal ten = 0;
    qreal twenty = 0;
    PrintDocument document;
    document.printPage = [&](PageSurface &surface) {
        ten = surface.lineHeight(QFont(u"DejaVu Sans"_s, 10));
        twenty = surface.lineHeight(QFont(u"DejaVu Sans"_s, 20));
        return false;
    };
    printing.render(document);
    // 10 pt is 13.9 hundredths of an inch; the line spacing is a little more.
    EXPECT_GT(ten, 13.9);
    EXPECT_LT(ten, 20);
    EXPECT_NEAR(twenty, 2 * ten, 2);
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// check on the contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PdfPrinting, aThreePageDocumentGivesThreePdfPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"три страницы.pdf"_s);
    RowsDocument rows(100, false);
    ASSERT_TRUE(printToPdf(rows.document, path));
    EXPECT_EQ(rows.begins, 1);
    EXPECT_EQ(rows.pageCalls, 3);

    const QByteArray pdf = readAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // Matches page objects only: the word boundary keeps out /Type /Pages, the tree node that
    // carries the /Count checked below.
    static const QRegularExpression page(u"/Type\\s*/Page\\b(?!s)"_s);
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 3);
    EXPECT_TRUE(pdf.contains("/Count 3"));
}

TEST(PdfPrinting, landscapePagesLieOnTheirSide)
{
    QTemporaryDir dir;
    for (const bool landscape : {false, true}) {
        const QString path = dir.filePath(landscape ? u"landscape.pdf"_s : u"portrait.pdf"_s);
        RowsDocument rows(1, landscape);
        ASSERT_TRUE(printToPdf(rows.document, path));
        // The two captures are the width and height of the page in points, the unit of a PDF
        // MediaBox.
        static const QRegularExpression box(u"/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"_s);
        const QRegularExpressionMatch match = box.match(QString::fromLatin1(readAll(path)));
        ASSERT_TRUE(match.hasMatch());
        const double width = match.captured(1).toDouble();
        const double height = match.captured(2).toDouble();
        EXPECT_EQ(width > height, landscape);
        // The long side is 297 mm: 297 / 25.4 * 72 = 841.9 points in either orientation.
        EXPECT_NEAR(std::max(width, height), 842, 1); // A4 in points
    }
}

TEST(PdfPrinting, aFileThatCannotBeWrittenFails)
{
    RowsDocument rows(1, false);
    // Has to exist before the call, so that it is in place when the painter refuses to begin on
    // the missing folder.
    const testing_support::ExpectQtWarning painterRefused(u"QPainter::begin"_s);
    EXPECT_FALSE(printToPdf(rows.document, u"/nonexistent-folder/x.pdf"_s));
    EXPECT_EQ(rows.pageCalls, 0);
}

// Anything darker than middle grey counts as ink, so faint smoothed edges are left out. The point
// must lie inside the image.
bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The rows of an image that hold a dark pixel within the columns [left, right).
std::pair<int, int> darkRows(const QImage &image, int left, int right)
{
    // Both stay -1 when no ink is found. Otherwise they are the first and last inked rows, the
    // last one included, even if there are blank rows between them.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (dark(image, x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

TEST(PagePainting, hundredthsOfAnInchFromTheMarginsAtRealSizes)
{
    PrintDocument document;
    document.printPage = [](PageSurface &surface) {
        surface.fillRect(QRectF(0, 0, 100, 100), Qt::black);
        // 72 pt is one inch: its capital letter is well over half an inch tall.
        surface.drawText(u"Ш"_s, QFont(u"DejaVu Sans"_s, 72), Qt::black, QPointF(300, 0));
        return false;
    };
    const std::vector<QImage> pages = printToImages(document, 50);
    ASSERT_EQ(pages.size(), 1u);
    const QImage &page = pages[0];
    EXPECT_EQ(page.size(), QSize(414, 585)); // A4 at 50 dots an inch

    // The square: from one inch to two inches on both axes.
    EXPECT_TRUE(dark(page, 52, 52));
    EXPECT_TRUE(dark(page, 97, 97));
    // The samples lie two or three pixels to either side of the edges at 50 and 100, so rounding
    // at an edge cannot decide the result.
    EXPECT_FALSE(dark(page, 47, 75));
    EXPECT_FALSE(dark(page, 103, 75));
    EXPECT_FALSE(dark(page, 75, 103));

    // At 50 dots an inch a hundredth is half a pixel: the letter starts at 300 / 2 = 150 past the
    // 50 pixel margin. Columns 200 to 299 stay clear of the square, which ends at 100.
    const auto [top, bottom] = darkRows(page, 50 + 150, 50 + 250);
    ASSERT_GE(top, 50);
    EXPECT_GT(bottom - top, 25) << "text drawn too small";
    EXPECT_LT(bottom - top, 50) << "text drawn too large";
}

TEST(PagePainting, wrappedTextStaysInsideItsRectangle)
{
    const QRectF rect(0, 0, 200, 60);
    PrintDocument document;
    document.printPage = [&](PageSurface &surface) {
        surface.drawTextIn(u"Текст в ячейке, который не помещается в одну строку и обрезается"_s,
                           QFont(u"DejaVu Sans"_s, 12), Qt::black, rect);
        return false;
    };
    const QImage page = printToImages(document, 100).at(0);
    // At 100 dots an inch a hundredth is one pixel, so only the margin is added: the rectangle
    // covers columns 100 to 299 and rows 100 to 159.
    const QRect inside = rect.translated(100, 100).toAlignedRect();
    int darkInside = 0;
    int darkOutside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (dark(page, x, y)) {
                ++(inside.contains(x, y) ? darkInside : darkOutside);
            }
        }
    }
    EXPECT_GT(darkInside, 0);
    EXPECT_EQ(darkOutside, 0);
    // Wrapped: ink on more than one line (a 12 pt line is about 19 hundredths).
    const auto [top, bottom] = darkRows(page, inside.left(), inside.right());
    EXPECT_GT(bottom - top, 25);
}

TEST(PagePainting, everyPageIsAPictureInTheDocumentsOrientation)
{
    RowsDocument rows(100, true);
    const std::vector<QImage> pages = printToImages(rows.document, 30);
    // Landscape holds 26 rows a page, so 100 rows need a fourth page for the last 22.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_GT(pages[0].width(), pages[0].height());
}

// No printer queue: the dialog still opens and offers a PDF file, which gets every page; a job
// that can go nowhere fails.
TEST(QtPrinting, withoutAPrinterTheDialogPrintsIntoAPdfFile)
{
    testing_support::withoutPrintServer();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"таблица.pdf"_s);
    QtPrinting printing;
    EXPECT_FALSE(printing.hasPrinter());
    RowsDocument rows(100, false);
    // Declared after the objects its steps refer to, so it is destroyed before them. Its
    // destructor fails the test if a queued dialog never opened.
    ModalScript script;
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    EXPECT_EQ(printing.print(rows.document, {true, true, true}), PrintResult::Printed);
    EXPECT_EQ(testing_support::pdfPages(path), 3);
    // Three calls for three pages: the document was run once, with no extra pass for the dialog.
    EXPECT_EQ(rows.pageCalls, 3);
}

TEST(QtPrinting, withoutAPrinterThePrintAfterThePreviewAsksWhereTo)
{
    testing_support::withoutPrintServer();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"direct.pdf"_s);
    QtPrinting printing;
    RowsDocument rows(30, false);
    ModalScript script;
    // This step is also the check that printDirect() opens a dialog here: if none came, the step
    // would be left over and the script would report it.
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    EXPECT_EQ(printing.printDirect(rows.document), PrintResult::Printed);
    EXPECT_EQ(testing_support::pdfPages(path), 1);
}

TEST(QtPrinting, aFileThatCannotBeWrittenFailsAfterTheDialog)
{
    testing_support::withoutPrintServer();
    QtPrinting printing;
    RowsDocument rows(3, false);
    ModalScript script;
    script.then([&](QWidget *modal) {
        testing_support::printIntoPdf(modal, u"/nonexistent-folder/x.pdf"_s);
    });
    const testing_support::ExpectQtWarning painterRefused(u"QPainter::begin"_s);
    // The dialog was accepted, so the outcome is Failed rather than Cancelled, and the page
    // routine is not reached.
    EXPECT_EQ(printing.print(rows.document, {}), PrintResult::Failed);
    EXPECT_EQ(rows.pageCalls, 0);
}

TEST(QtPrinting, aCancelledDialogPrintsNothing)
{
    testing_support::withoutPrintServer();
    QtPrinting printing;
    RowsDocument rows(3, false);
    ModalScript script;
    // The typed form also checks the class: a modal of another kind is reported and closed instead
    // of reaching the step.
    script.then<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(printing.print(rows.document, {}), PrintResult::Cancelled);
    EXPECT_EQ(rows.pageCalls, 0);
}

// The preview's own print button prints at once where there is a printer; with none, its print
// dialog writes the PDF and the preview says so, so that no second job follows.
TEST(QtPrinting, printingFromThePreviewIntoAPdfIsTheWholeJobWithoutAPrinter)
{
    testing_support::withoutPrintServer();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"из просмотра.pdf"_s);
    QtPrinting printing;
    RowsDocument rows(100, false);
    ModalScript script;
    // The two steps nest: this one triggers the print and waits inside it while the next step
    // answers the print dialog that opens on top of the preview.
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog *dialog) {
        // The print action belongs to Qt's own dialog, so it is looked up by its icon name or by
        // its label in English or Russian.
        const QList<QAction *> actions = dialog->findChildren<QAction *>();
        const auto print = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            return action->icon().name() == u"document-print"_s
                || action->text().contains(u"Print"_s) || action->text().contains(u"Печать"_s);
        });
        // A failure here leaves only this step, with the preview still open; the script then
        // closes it after some 400 polls of 5 ms, about two seconds.
        ASSERT_NE(print, actions.end());
        (*print)->trigger();
        EXPECT_TRUE(dialog->isVisible()) << "the preview stays open after its print";
        dialog->reject();
    });
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    // Closing the preview by reject() does not turn the finished job into Cancelled. A second
    // print dialog would find no step left and be reported as unexpected.
    EXPECT_EQ(previewThenPrint(printing, rows.document), PrintResult::Printed);
    EXPECT_EQ(testing_support::pdfPages(path), 3);
}

TEST(QtPrinting, previewRendersEveryPage)
{
    QtPrinting printing;
    RowsDocument rows(100, false);
    ModalScript script;
    script.then<QPrintPreviewDialog>([&](QPrintPreviewDialog *dialog) {
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->pageCount(), 3);
        EXPECT_GE(rows.begins, 1);
        // The preview may run the document more than once, so the ratio is checked instead of a
        // fixed count: every run started must have drawn all three pages. The check before it
        // rules out 0 == 0.
        EXPECT_EQ(rows.pageCalls, 3 * rows.begins);
        dialog->reject();
    });
    printing.preview(rows.document);
}

} // namespace
