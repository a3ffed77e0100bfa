// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Printing as the windows see it: a document whose page routine is called once per page while it
// asks for more pages, drawn on a PageSurface in hundredths of an inch with the origin at the
// margins. QtPrinting paints on a QPrinter (paper, PDF, preview); RecordingPrinting (testing/)
// keeps every call for tests.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace toolkit {

class PageSurface
{
public:
    virtual ~PageSurface() = default;
    // The margin area, in hundredths of an inch, relative to the drawing origin (its top-left
    // corner is 0, 0 with the origin at the margins).
    virtual QRectF marginBounds() const = 0;
    virtual void fillRect(const QRectF &rect, const QColor &color) = 0;
    virtual void drawText(const QString &text, const QFont &font, const QColor &color,
                          QPointF topLeft)
        = 0;
    // Wrapped at word boundaries to the rectangle's width and clipped to it.
    virtual void drawTextIn(const QString &text, const QFont &font, const QColor &color,
                            const QRectF &rect)
        = 0;
    // The line height and the width of a text in the font, in hundredths of an inch: as measured
    // on a 100-dpi device, unless the surface draws at another resolution.
    virtual qreal lineHeight(const QFont &font) const;
    virtual qreal textWidth(const QString &text, const QFont &font) const;
};

// The print preview window as a window sets it up: its client size and its own icon (Qt's
// where unset). Its print button prints at once, on the printer chosen last (or the default
// one), and leaves the preview open; with no printer installed it asks where to.
struct PreviewDialog
{
    QSize clientSize;
    QIcon icon;
};

struct PrintDocument
{
    QString documentName;
    bool landscape = false;
    // Called before the first page of every run (print or each preview rendering).
    std::function<void()> beginPrint;
    // Draws one page; returns true when more pages follow.
    std::function<bool(PageSurface &)> printPage;
    // The preview window bound to the document.
    PreviewDialog preview;
};

struct PrintDialogOptions
{
    bool allowCurrentPage = false;
    bool allowSelection = false;
    bool allowSomePages = false;
};

enum class PrintResult { Printed, Cancelled, Failed };

class Printing
{
public:
    virtual ~Printing() = default;
    // Shows the print dialog, which offers a PDF file whether or not a printer is installed; on
    // OK prints every page. Failed when the chosen printer or file cannot take the job.
    virtual PrintResult print(const PrintDocument &document, const PrintDialogOptions &options) = 0;
    // Prints without a dialog, on the printer chosen last (or the default one). With no printer
    // installed there is nothing to print on without asking: the print dialog opens instead.
    virtual PrintResult printDirect(const PrintDocument &document) = 0;
    // The print preview dialog; returns when the user closes it: Printed when the user printed
    // from it (its own print button), Failed when that print failed, Cancelled otherwise.
    virtual PrintResult preview(const PrintDocument &document) = 0;
    // Whether the system has a printer queue at all.
    virtual bool hasPrinter() const = 0;
};

// The preview, then the print when it closes. With no printer installed, a preview the user
// already printed from (into a PDF file) is the whole job.
PrintResult previewThenPrint(Printing &printing, const PrintDocument &document);

// Paper, PDF and preview through QPrinter: A4 with 1-inch margins in the document's orientation
// unless the print dialog chose otherwise. A job that could not start painting, or one on no
// printer and into no file, is Failed (Qt would otherwise write an unnamed PDF without a word).
class QtPrinting final : public Printing
{
public:
    PrintResult print(const PrintDocument &document, const PrintDialogOptions &options) override;
    PrintResult printDirect(const PrintDocument &document) override;
    PrintResult preview(const PrintDocument &document) override;
    bool hasPrinter() const override;

private:
    QString m_printerName; // chosen in the last print dialog
};

// Renders the document into a PDF file through QPrinter (A4, 1-inch margins). False on failure.
bool printToPdf(const PrintDocument &document, const QString &path);
// Renders the document's pages as pictures of the paper, the same painting as on a printer.
std::vector<QImage> printToImages(const PrintDocument &document, int dotsPerInch);

// A page routine that never reports its last page is stopped after this many pages.
constexpr int maxPrintedPages = 100000;

// The margin area of A4 with 1-inch margins, in hundredths of an inch, as a document's pages
// are laid out on paper.
QRectF a4MarginArea(bool landscape);

} // namespace toolkit
