// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Printing as on a laptop with no printer: no print server at all, Qt's own print dialog
// answered the way a user does it there ("Print to File (PDF)", a file name, Print), and the
// PDF written counted by poppler's pdfinfo.

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace testing_support {

// Points the print system at a server that is not there. Call before anything asks for
// printers: the print system reads the setting once per process.
inline void withoutPrintServer()
{
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "a printer is reachable";
}

// Chooses the PDF file entry of the print dialog's printer list, names the file, prints.
inline void printIntoPdf(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QPrintDialog *>(modal);
    ASSERT_NE(dialog, nullptr) << "expected the print dialog, got a "
                               << modal->metaObject()->className();
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!printers || !fileName) {
        dialog->reject();
        FAIL() << "the print dialog has no printer list or file name";
    }
    // With no printer queue, the PDF file is the one entry.
    EXPECT_EQ(printers->count(), 1);
    printers->setCurrentIndex(printers->count() - 1);
    fileName->setText(path);
    dialog->accept();
}

// The page count pdfinfo reads from the file; -1 when it is no PDF.
inline int pdfPages(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0) {
        return -1;
    }
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(pdfinfo.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace testing_support
