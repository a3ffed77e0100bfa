// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// "Печать таблицы" on a machine with no printer: the real print dialog opens and offers a PDF
// file, which gets the table; the message about the printer comes only when the print fails.

#include "budget/MyForm2.h"
#include "tests/support/Controls.h"
#include "tests/support/NoPrinter.h"
#include "tests/support/QtMessages.h"
#include "tests/support/TestServices.h"
#include "tests/toolkit/ModalScript.h"
#include "toolkit/Printing.h"
#include "toolkit/grid/Grid.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the budget window's print command through QtPrinting and the print dialog it opens, on a
// machine set up to have no print server. SetUp fills a table, a ModalScript step is queued to
// work the dialog, and print() triggers the menu action. The tests then read the PDF or the
// messages recorded by the test services.
struct BudgetWithoutPrinter : testing::Test
{
    void SetUp() override
    {
        testing_support::withoutPrintServer();
        window = std::make_unique<MyForm2>(services);
        window->show();
        auto *grid = testing_support::findControl<toolkit::Grid>(*window, "dataGridView1");
        // Thirty rows, from "1.12.2024", "Товар 1", "1,5" to "30.12.2024", "Товар 30", "30,5";
        // only the first three columns are given.
        for (int n = 1; n <= 30; ++n) {
            grid->appendRow({u"%1.12.2024"_s.arg(n), u"Товар %1"_s.arg(n), u"%1,5"_s.arg(n)});
        }
    }

    void print() const
    {
        testing_support::findControl<QAction>(*window,
                                              "печатьЭкраннойЧастиТаблицыToolStripMenuItem")
            ->trigger();
    }

    testing_support::TestServices t;
    toolkit::QtPrinting printing;
    // Built from t and printing, so it must stay declared after them; window comes later still and
    // is destroyed before all three.
    toolkit::Services services{t.dialogs, t.clipboard, printing, t.clock, {}};
    std::unique_ptr<MyForm2> window;
    QTemporaryDir dir;
};

TEST_F(BudgetWithoutPrinter, theDialogOpensAndThePdfFileGetsTheTable)
{
    const QString path = dir.filePath(u"бюджет.pdf"_s);
    testing_support::ModalScript script;
    // Queued before print(), because the step works on the modal dialog that print() brings up.
    script.then([&](QWidget *modal) { testing_support::printIntoPdf(modal, path); });
    print();
    EXPECT_GE(testing_support::pdfPages(path), 1) << "a real PDF";
    EXPECT_TRUE(t.dialogs.transcript().empty()) << "no message";
}

TEST_F(BudgetWithoutPrinter, onlyAFailedPrintSaysSo)
{
    testing_support::ModalScript script;
    script.then([&](QWidget *modal) {
        testing_support::printIntoPdf(modal, u"/nonexistent-folder/бюджет.pdf"_s);
    });
    // Must exist before print(): the folder is missing, so the painter cannot begin on the file,
    // and Qt's warning about that is expected here.
    const testing_support::ExpectQtWarning painterRefused(u"QPainter::begin"_s);
    print();
    EXPECT_EQ(t.dialogs.plainMessages(),
              QStringList{u"Не удалось напечатать таблицу: принтер не найден или не отвечает."_s});
}

} // namespace
