// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// "Печать" through the real window: the preview, then the print, both through the page routine
// with the program-wide print position; the empty-document message; a printer that cannot
// start; a machine without a printer; and a document that printing leaves alone.

#include "testing/RecordingPrinting.h"
#include "tests/editor/EditorFixture.h"

#include "tests/support/NoPrinter.h"
#include "tests/toolkit/ModalScript.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using toolkit::PageOp;

namespace editor_tests {
namespace {

// The preview's own print button, as a user finds it on the toolbar.
QAction *printButton(QPrintPreviewDialog &dialog)
{
    const QList<QAction *> actions = dialog.findChildren<QAction *>();
    const auto print = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
        return action->text().contains(u"Print"_s) || action->text().contains(u"Печать"_s);
    });
    return print == actions.end() ? nullptr : *print;
}

class EditorPrinting : public EditorWindow
{
protected:
    void print() const { trigger(u"печатьToolStripMenuItem"_s); }

    std::vector<size_t> lineCounts() const
    {
        std::vector<size_t> counts;
        for (const toolkit::RecordedPage &page : ts.printing.pages) {
            counts.push_back(page.ops.size());
        }
        return counts;
    }

    QString firstText() const { return ts.printing.pages.at(0).ops.at(0).text; }

    static QString numberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            lines << u"Строка %1"_s.arg(i);
        }
        return lines.join(u'\n');
    }
};

TEST_F(EditorPrinting, PreviewThenPrintBothRenderEveryPage)
{
    setText(numberedLines(120));
    print();
    EXPECT_EQ(ts.printing.previews, 1);
    EXPECT_EQ(ts.printing.lastPreview.clientSize, QSize(400, 300));
    EXPECT_FALSE(ts.printing.lastPreview.icon.isNull());
    EXPECT_EQ(ts.printing.printDialogs, 0) << "no print dialog";
    EXPECT_EQ(ts.printing.runs, 2) << "the preview, then the print";
    EXPECT_EQ(lineCounts(), (std::vector<size_t>{50, 50, 20}));
    EXPECT_EQ(firstText(), u"Строка 1"_s);
    EXPECT_EQ(MyForm1::startLine, 0);
    EXPECT_EQ(MyForm1::startChar, 0);
    EXPECT_TRUE(ts.dialogs.transcript().empty());
}

TEST_F(EditorPrinting, PiecesUseTheAreasBaseFontInBlackWhateverTheFormatting)
{
    setText(u"Цветной крупный текст"_s);
    select(0, 7);
    QTextCharFormat loud;
    loud.setForeground(Qt::red);
    loud.setFontPointSize(30);
    area().textCursor().mergeCharFormat(loud);
    print();
    ASSERT_EQ(lineCounts(), (std::vector<size_t>{1}));
    const PageOp &piece = ts.printing.pages[0].ops[0];
    EXPECT_EQ(piece.text, u"Цветной крупный текст"_s);
    EXPECT_EQ(piece.color, QColor(Qt::black));
    EXPECT_EQ(piece.font.family(), u"Verdana"_s);
    EXPECT_DOUBLE_EQ(piece.font.pointSizeF(), 12);
}

TEST_F(EditorPrinting, EmptyDocumentSaysSoAndPrintsOneEmptyPage)
{
    print();
    EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Содержимое не может быть пустым"_s});
    EXPECT_EQ(ts.printing.previews, 1);
    EXPECT_EQ(ts.printing.runs, 2);
    EXPECT_EQ(lineCounts(), (std::vector<size_t>{0}));
}

TEST_F(EditorPrinting, PrintingLeavesTheDocumentAsItWas)
{
    setText(u"первый абзац\n"
            u"второй абзац"_s);
    select(2, 15);
    document().setModified(false);
    const QString before = document().toHtml();
    print();
    EXPECT_EQ(document().toHtml(), before);
    EXPECT_FALSE(document().isModified());
    const QTextBlockFormat paragraph = document().findBlockByNumber(0).blockFormat();
    EXPECT_EQ(paragraph.leftMargin(), 0);
    EXPECT_EQ(paragraph.textIndent(), 0);
    EXPECT_EQ(paragraph.rightMargin(), 0);
}

TEST_F(EditorPrinting, ThePrintPositionBelongsToTheProgram)
{
    // A job elsewhere stopped at line 100 of its text: this window's preview continues there.
    MyForm1::startLine = 100;
    setText(numberedLines(120));
    ts.printing.nextAnswer = toolkit::PrintResult::Printed;
    print();
    EXPECT_EQ(lineCounts(), (std::vector<size_t>{50, 50, 20})) << "the print after the preview";
    EXPECT_EQ(MyForm1::startLine, 0);

    MyForm1 other(ts.services);
    MyForm1::startLine = 119;
    other.findChild<QTextEdit *>(u"richTextBox1"_s)->setPlainText(numberedLines(120));
    other.findChild<QAction *>(u"печатьToolStripMenuItem"_s)->trigger();
    EXPECT_EQ(ts.printing.runs, 4);
    EXPECT_EQ(lineCounts(), (std::vector<size_t>{50, 50, 20}));
}

TEST_F(EditorPrinting, APrintThatCannotStartSaysSoAndResetsThePosition)
{
    setText(numberedLines(3));
    ts.printing.nextAnswer = toolkit::PrintResult::Failed;
    print();
    ASSERT_EQ(ts.dialogs.plainMessages().size(), 1);
    EXPECT_TRUE(ts.dialogs.plainMessages()[0].contains(u"принтер"_s));
    EXPECT_EQ(MyForm1::startLine, 0);
    EXPECT_EQ(MyForm1::startChar, 0);
}

// No printer installed: a preview the user printed from (into a PDF file) is the whole job;
// closed without printing, the print that follows asks where to, through the print dialog.
TEST_F(EditorPrinting, WithoutAPrinterThePreviewsOwnPrintIsTheWholeJob)
{
    setText(numberedLines(3));
    ts.printing.printerInstalled = false;
    ts.printing.previewAnswer = toolkit::PrintResult::Printed;
    print();
    EXPECT_EQ(ts.printing.previews, 1);
    EXPECT_EQ(ts.printing.printDialogs, 0);
    EXPECT_EQ(ts.printing.runs, 2) << "the preview and its print";
    EXPECT_TRUE(ts.dialogs.transcript().empty()) << "no message about a printer";
}

TEST_F(EditorPrinting, WithoutAPrinterAClosedPreviewOffersThePrintDialog)
{
    setText(numberedLines(3));
    ts.printing.printerInstalled = false;
    for (const auto answer : {toolkit::PrintResult::Cancelled, toolkit::PrintResult::Printed}) {
        ts.printing.nextAnswer = answer;
        print();
        EXPECT_TRUE(ts.dialogs.transcript().empty()) << "no message about a printer";
    }
    EXPECT_EQ(ts.printing.printDialogs, 2);
    ts.printing.nextAnswer = toolkit::PrintResult::Failed;
    print();
    EXPECT_EQ(ts.dialogs.plainMessages().size(), 1) << "the print failed";
}

// The real preview and print dialog with no print server at all: the preview's print button,
// "Print to File (PDF)", and the file holds the text; no word about a missing printer.
TEST(EditorWithoutPrinter, PrintingFromThePreviewIntoAPdfSaysNothing)
{
    testing_support::withoutPrintServer();
    testing_support::TestServices t;
    toolkit::QtPrinting printing;
    toolkit::Services services{t.dialogs, t.clipboard, printing, t.clock, {}};
    MyForm1 window(services);
    window.show();
    window.findChild<QTextEdit *>(u"richTextBox1"_s)->setPlainText(u"Строка"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"заметка.pdf"_s);
    testing_support::ModalScript script;
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog *dialog) {
        QAction *print = printButton(*dialog);
        ASSERT_NE(print, nullptr);
        print->trigger();
        dialog->reject(); // the preview stays open after its print: the user closes it
    });
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    window.findChild<QAction *>(u"печатьToolStripMenuItem"_s)->trigger();
    EXPECT_EQ(testing_support::pdfPages(path), 1);
    EXPECT_TRUE(t.dialogs.transcript().empty()) << "no message about a printer";
    MyForm1::startLine = 0;
    MyForm1::startChar = 0;
}

// The preview window as the editor sets it up: its own size and icon, and a print button that
// prints and leaves the preview open (here, with no printer, asking where to first).
TEST(EditorWithoutPrinter, ThePreviewHasItsOwnSizeAndIconAndStaysOpenAfterItsPrint)
{
    testing_support::withoutPrintServer();
    testing_support::TestServices t;
    toolkit::QtPrinting printing;
    toolkit::Services services{t.dialogs, t.clipboard, printing, t.clock, {}};
    MyForm1 window(services);
    window.show();
    window.findChild<QTextEdit *>(u"richTextBox1"_s)->setPlainText(u"Строка"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"заметка.pdf"_s);
    bool openAfterPrint = false;
    testing_support::ModalScript script;
    script.then<QPrintPreviewDialog>([&](QPrintPreviewDialog *dialog) {
        EXPECT_EQ(dialog->size(), QSize(400, 300));
        QList<QSize> sizes = dialog->windowIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        EXPECT_EQ(sizes,
                  (QList<QSize>{{16, 16}, {16, 16}, {16, 16}, {32, 32}, {32, 32}, {32, 32}}));
        EXPECT_NE(dialog->windowIcon().cacheKey(), window.windowIcon().cacheKey());
        QAction *print = printButton(*dialog);
        ASSERT_NE(print, nullptr);
        print->trigger();
        openAfterPrint = dialog->isVisible();
        dialog->reject();
    });
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    window.findChild<QAction *>(u"печатьToolStripMenuItem"_s)->trigger();
    EXPECT_EQ(testing_support::pdfPages(path), 1);
    EXPECT_TRUE(openAfterPrint);
    EXPECT_TRUE(t.dialogs.transcript().empty());
    MyForm1::startLine = 0;
    MyForm1::startChar = 0;
}

} // namespace
} // namespace editor_tests
