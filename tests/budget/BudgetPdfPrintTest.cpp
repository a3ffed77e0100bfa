// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget window's print command on real paper: a PDF written through QPrinter, its pages
// counted by poppler's pdfinfo and its text read back by pdftotext. The seven columns at the
// window's own widths are a little wider than a landscape page; they print smaller, all on one
// page width, rather than with a page that holds only "Лимит средств".

#include "tests/budget/BudgetTestWindow.h"

#include "tables/TablePrinting.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Prints without a dialog into a PDF file, as a printer given that file would.
class PdfPrinting final : public toolkit::Printing
{
public:
    explicit PdfPrinting(QString path)
        : m_path(std::move(path))
    { }
    toolkit::PrintResult print(const toolkit::PrintDocument &document,
                               const toolkit::PrintDialogOptions &) override
    {
        return printDirect(document);
    }
    toolkit::PrintResult printDirect(const toolkit::PrintDocument &document) override
    {
        return toolkit::printToPdf(document, m_path) ? toolkit::PrintResult::Printed
                                                     : toolkit::PrintResult::Failed;
    }
    toolkit::PrintResult preview(const toolkit::PrintDocument &) override
    {
        return toolkit::PrintResult::Cancelled;
    }
    bool hasPrinter() const override { return true; }

private:
    QString m_path;
};

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class BudgetPdfPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *tool : {"pdfinfo", "pdftotext"}) {
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                << tool << " (poppler-utils) is missing";
        }
        window = std::make_unique<MyForm2>(services);
        window->show();
    }
    void TearDown() override { testing_support::expectScriptDone(t.dialogs); }

    toolkit::Grid &grid() const
    {
        return *testing_support::findControl<toolkit::Grid>(*window, "dataGridView1");
    }
    void print() const
    {
        testing_support::findControl<QAction>(*window,
                                              "печатьЭкраннойЧастиТаблицыToolStripMenuItem")
            ->trigger();
    }
    int pages() const
    {
        const QString info = run(u"pdfinfo"_s, {pdf});
        const QRegularExpressionMatch match
            = QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
                  .match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // The text of one page, as a PDF reader extracts it.
    QString pageText(int page) const
    {
        const QString number = QString::number(page);
        return run(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s});
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath(u"бюджет.pdf"_s);
    testing_support::TestServices t;
    PdfPrinting paper{pdf};
    toolkit::Services services{t.dialogs, t.clipboard, paper, t.clock, {}};
    std::unique_ptr<MyForm2> window;
};

} // namespace

TEST_F(BudgetPdfPrint, theSevenColumnsFitALandscapePageWidth)
{
    double tableWidth = 0;
    for (int column = 0; column < grid().columnCount(); ++column) {
        tableWidth += grid().columnWidth(column);
    }
    const double pageWidth = 1169.29 - 200;
    // The case this is about: wider than the page, not so much wider that it must go to bands.
    ASSERT_GT(tableWidth, pageWidth);
    ASSERT_LE(tableWidth, pageWidth * tables::maximumShrink);

    struct Case
    {
        int rows; // ordinary rows; the row for new entries prints too
        int pages;
    };
    for (const Case c : {Case{2, 1}, Case{31, 2}}) {
        SCOPED_TRACE(c.rows);
        grid().setRowCount(1);
        for (int row = 0; row < c.rows; ++row) {
            grid().appendRow({u"19.12.2024"_s, u"хлеб %1"_s.arg(row + 1), u"45,5"_s, u"2"_s,
                              u"91"_s, u"по акции"_s, u"1000"_s});
        }
        print();
        EXPECT_EQ(pages(), c.pages);
        // The first page holds whole rows: the first and the last column side by side.
        const QString first = pageText(1);
        for (const QString &cell : {u"19.12.2024"_s, u"по акции"_s, u"1000"_s}) {
            EXPECT_TRUE(first.contains(cell)) << cell.toStdString();
        }
        EXPECT_TRUE(run(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"хлеб %1"_s.arg(c.rows)));
    }
}
