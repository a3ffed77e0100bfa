// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Printing.h"

#include "toolkit/Dialogs.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace toolkit {

namespace {

constexpr qreal margin = 100; // one inch on every side, in hundredths of an inch

// A4 as the page event reports it: 827 × 1169 hundredths of an inch.
QSizeF a4(bool landscape)
{
    return landscape ? QSizeF(1169, 827) : QSizeF(827, 1169);
}

QRectF marginArea(QSizeF paper)
{
    return QRectF(0, 0, paper.width() - 2 * margin, paper.height() - 2 * margin);
}

// The font size that, drawn through the page's scale(dpi / 100), comes out at the font's real
// size: the device already resolves point sizes at its own resolution.
QFont scaledFont(const QFont &font, const QPaintDevice &device)
{
    QFont scaled = font;
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    scaled.setPointSizeF(points * 100.0 / device.logicalDpiY());
    return scaled;
}

// A device whose metrics are in hundredths of an inch already.
const QPaintDevice &hundredDpiDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(100 / 0.0254));
        image.setDotsPerMeterY(qRound(100 / 0.0254));
        return image;
    }();
    return device;
}

// Hundredths of an inch on a painter: one scale(dpi / 100), then the origin moved to the margins.
class PainterSurface final : public PageSurface
{
public:
    PainterSurface(QPainter &painter, QSizeF paper)
        : m_painter(painter)
        , m_area(marginArea(paper))
    { }

    void beginPage()
    {
        const QPaintDevice &device = *m_painter.device();
        m_painter.resetTransform();
        m_painter.setClipping(false);
        m_painter.scale(device.logicalDpiX() / 100.0, device.logicalDpiY() / 100.0);
        m_painter.translate(margin, margin);
    }

    QRectF marginBounds() const override { return m_area; }

    void fillRect(const QRectF &rect, const QColor &color) override
    {
        m_painter.fillRect(rect, color);
    }

    void drawText(const QString &text, const QFont &font, const QColor &color,
                  QPointF topLeft) override
    {
        prepare(font, color);
        const QRectF unbounded(topLeft, QSizeF(1e6, 1e6));
        m_painter.drawText(unbounded, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }

    void drawTextIn(const QString &text, const QFont &font, const QColor &color,
                    const QRectF &rect) override
    {
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
        prepare(font, color);
        m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        m_painter.restore();
    }

    qreal lineHeight(const QFont &font) const override
    {
        const QPaintDevice *device = m_painter.device();
        return QFontMetricsF(font, device).lineSpacing() * 100.0 / device->logicalDpiY();
    }

    // The font as drawText sets it, so that the width is the one drawn, hinting included.
    qreal textWidth(const QString &text, const QFont &font) const override
    {
        QPaintDevice *device = m_painter.device();
        return QFontMetricsF(scaledFont(font, *device), device).horizontalAdvance(text);
    }

private:
    void prepare(const QFont &font, const QColor &color)
    {
        m_painter.setFont(scaledFont(font, *m_painter.device()));
        m_painter.setPen(color);
    }

    QPainter &m_painter;
    QRectF m_area;
};

// Calls the page routine once per page until it reports the last one. nextPage starts every page
// after the first; false from it ends the run as failed.
bool runPages(const PrintDocument &document, PainterSurface &surface,
              const std::function<bool()> &nextPage)
{
    if (document.beginPrint) {
        document.beginPrint();
    }
    for (int page = 0; page < maxPrintedPages; ++page) {
        if (page > 0 && !nextPage()) {
            return false;
        }
        surface.beginPage();
        if (!document.printPage || !document.printPage(surface)) {
            break;
        }
    }
    return true;
}

QSizeF paperOf(const QPrinter &printer)
{
    const QSizeF inches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    return QSizeF(qRound(inches.width() * 100), qRound(inches.height() * 100));
}

PrintResult renderOn(QPrinter &printer, const PrintDocument &document)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        return PrintResult::Failed;
    }
    PainterSurface surface(painter, paperOf(printer));
    const bool done = runPages(document, surface, [&] { return printer.newPage(); });
    return painter.end() && done ? PrintResult::Printed : PrintResult::Failed;
}

void setUp(QPrinter &printer, const PrintDocument &document, const QString &printerName = {})
{
    if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    printer.setFullPage(true); // the origin at the paper's corner; the margins are ours
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter);
    printer.setDocName(document.documentName.isEmpty() ? QStringLiteral("document")
                                                       : document.documentName);
}

bool printerInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace

qreal PageSurface::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, &hundredDpiDevice()).lineSpacing();
}

QRectF a4MarginArea(bool landscape)
{
    return marginArea(a4(landscape));
}

qreal PageSurface::textWidth(const QString &text, const QFont &font) const
{
    return QFontMetricsF(font, &hundredDpiDevice()).horizontalAdvance(text);
}

namespace {

// Takes the preview's own print button from Qt, whose button opens a print dialog and closes the
// preview once it printed. Null where this Qt has no such slot: the button then stays Qt's.
QAction *takePrintButton(QPrintPreviewDialog &window)
{
    if (window.metaObject()->indexOfSlot("_q_print()") < 0) {
        return nullptr;
    }
    for (QAction *action : window.findChildren<QAction *>()) {
        if (QObject::disconnect(action, SIGNAL(triggered(bool)), &window, SLOT(_q_print()))) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

PrintResult QtPrinting::print(const PrintDocument &document, const PrintDialogOptions &options)
{
    // No printer is no reason to refuse: the dialog offers a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, document, m_printerName);
    QWidget *parent = QtDialogs::owner();
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, options.allowCurrentPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, options.allowSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, options.allowSomePages);
    QtDialogs::placeAbove(&dialog, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return PrintResult::Cancelled;
    }
    // The chosen printer applies from now on; the page choices do not: every page is printed.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        m_printerName = printer.printerName();
    }
    printer.setPrintRange(QPrinter::AllPages);
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
        return PrintResult::Failed; // neither a printer nor a file
    }
    return renderOn(printer, document);
}

PrintResult QtPrinting::printDirect(const PrintDocument &document)
{
    if (!hasPrinter()) {
        return print(document, {});
    }
    QString name = m_printerName;
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) {
        name = QPrinterInfo::defaultPrinterName();
    }
    if (name.isEmpty()) {
        name = QPrinterInfo::availablePrinterNames().constFirst();
    }
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, document, name);
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        return PrintResult::Failed;
    }
    return renderOn(printer, document);
}

PrintResult QtPrinting::preview(const PrintDocument &document)
{
    const PreviewDialog &dialog = document.preview;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, document, m_printerName);
    QWidget *parent = QtDialogs::owner();
    QPrintPreviewDialog window(&printer, parent);
    if (!dialog.clientSize.isEmpty()) {
        window.resize(dialog.clientSize);
    }
    if (!dialog.icon.isNull()) {
        window.setWindowIcon(dialog.icon);
    }
    // Each rendering (on opening, after a page set-up change) runs the whole document from its
    // first page into the preview's own pictures. The print button prints at once, as a print
    // without a dialog does, and the preview stays open; only where Qt keeps its own button
    // does a rendering go onto paper.
    PrintResult printed = PrintResult::Cancelled;
    QObject::connect(&window, &QPrintPreviewDialog::paintRequested, &window,
                     [&document, &printed](QPrinter *target) {
                         const bool onPaper = target->paintEngine()
                             && target->paintEngine()->type() != QPaintEngine::Picture;
                         const PrintResult result = renderOn(*target, document);
                         if (onPaper) {
                             printed = result;
                         }
                     });
    if (QAction *print = takePrintButton(window)) {
        QObject::connect(print, &QAction::triggered, &window,
                         [this, &document, &printed] { printed = printDirect(document); });
        // First on the toolbar, where a small preview still shows it.
        if (auto *toolbar = window.findChild<QToolBar *>();
            toolbar && !toolbar->actions().isEmpty()) {
            toolbar->removeAction(print);
            toolbar->insertAction(toolbar->actions().constFirst(), print);
        }
    }
    QtDialogs::placeAbove(&window, parent);
    window.exec();
    return printed;
}

bool QtPrinting::hasPrinter() const
{
    return printerInstalled();
}

PrintResult previewThenPrint(Printing &printing, const PrintDocument &document)
{
    const PrintResult previewed = printing.preview(document);
    if (previewed != PrintResult::Cancelled && !printing.hasPrinter()) {
        return previewed;
    }
    return printing.printDirect(document);
}

bool printToPdf(const PrintDocument &document, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUp(printer, document);
    return renderOn(printer, document) == PrintResult::Printed;
}

std::vector<QImage> printToImages(const PrintDocument &document, int dotsPerInch)
{
    const QSizeF paper = a4(document.landscape);
    const QSize pixels(qRound(paper.width() * dotsPerInch / 100.0),
                       qRound(paper.height() * dotsPerInch / 100.0));
    std::vector<QImage> images;
    QPainter painter;
    const auto startPage = [&] {
        if (painter.isActive()) {
            painter.end();
        }
        QImage &image = images.emplace_back(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        image.fill(Qt::white);
        return painter.begin(&image);
    };
    startPage();
    PainterSurface surface(painter, paper);
    runPages(document, surface, startPage);
    painter.end();
    return images;
}

} // namespace toolkit
