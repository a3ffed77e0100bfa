// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The test surface for printing: every drawing call recorded per page, no dialog, no printer.

#include "toolkit/Printing.h"

#include <vector>

namespace toolkit {

// One recorded drawing call.
struct PageOp
{
    enum Kind { Fill, Text, TextIn } kind;
    QRectF rect; // Fill and TextIn: the rectangle; Text: the point in topLeft()
    QString text;
    QFont font;
    QColor color;
};

struct RecordedPage
{
    std::vector<PageOp> ops;
};

// The test surface: A4 with 1-inch margins like the real document (827 × 1169 hundredths of an
// inch, so a margin area of 627 × 969, or 969 × 627 in landscape), every call recorded per page.
class RecordingPrinting final : public Printing
{
public:
    PrintResult print(const PrintDocument &document, const PrintDialogOptions &options) override;
    PrintResult printDirect(const PrintDocument &document) override;
    PrintResult preview(const PrintDocument &document) override;
    bool hasPrinter() const override { return printerInstalled; }

    // What the print dialog answers: Printed (OK), Cancelled, or Failed (the print failed).
    // printDirect fails when it is Failed and prints otherwise; with no printer installed it
    // shows the print dialog.
    PrintResult nextAnswer = PrintResult::Printed;
    bool printerInstalled = true;
    // What the preview answers: Printed when the user prints from it (a second run).
    PrintResult previewAnswer = PrintResult::Cancelled;
    std::vector<RecordedPage> pages; // of the last run
    int printDialogs = 0;
    int previews = 0;
    PreviewDialog lastPreview; // the last preview's set-up
    int runs = 0;
    PrintDialogOptions lastOptions; // of the last print dialog
    QString lastDocumentName;       // of the last run
    bool lastLandscape = false;

    // Runs a document on a fresh recording surface without any dialog (also used by preview).
    void render(const PrintDocument &document);
};

} // namespace toolkit
