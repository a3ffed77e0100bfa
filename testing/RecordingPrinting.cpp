// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "testing/RecordingPrinting.h"

namespace toolkit {

namespace {

// Records every call; the page being drawn is always the last one of the list.
class RecordingSurface final : public PageSurface
{
public:
    // The surface holds a reference to the caller's page list, so that list must outlive it, while
    // the margin area is worked out once and stays the same for the whole run.
    RecordingSurface(std::vector<RecordedPage> &pages, bool landscape)
        : m_pages(pages)
        , m_area(a4MarginArea(landscape))
    { }

    QRectF marginBounds() const override { return m_area; }

    void fillRect(const QRectF &rect, const QColor &color) override
    {
        // The last page is looked up anew at each call, because adding a page may move the earlier
        // ones in memory. A page must already exist: render() adds one before each printPage call.
        m_pages.back().ops.push_back({PageOp::Fill, rect, {}, {}, color});
    }

    void drawText(const QString &text, const QFont &font, const QColor &color,
                  QPointF topLeft) override
    {
        m_pages.back().ops.push_back({PageOp::Text, QRectF(topLeft, QSizeF()), text, font, color});
    }

    void drawTextIn(const QString &text, const QFont &font, const QColor &color,
                    const QRectF &rect) override
    {
        m_pages.back().ops.push_back({PageOp::TextIn, rect, text, font, color});
    }

private:
    std::vector<RecordedPage> &m_pages;
    QRectF m_area;
};

} // namespace

PrintResult RecordingPrinting::print(const PrintDocument &document,
                                     const PrintDialogOptions &options)
{
    // The dialog and its options are counted and kept before the answer is looked at, so a
    // cancelled or failed dialog is recorded too; pages and runs then still describe the earlier
    // run.
    ++printDialogs;
    lastOptions = options;
    if (nextAnswer != PrintResult::Printed) {
        return nextAnswer;
    }
    render(document);
    return PrintResult::Printed;
}

PrintResult RecordingPrinting::printDirect(const PrintDocument &document)
{
    // Going through print() counts a dialog, resets lastOptions to the defaults and can return
    // Cancelled. With a printer installed, a Cancelled nextAnswer is ignored and the document is
    // printed.
    if (!printerInstalled) {
        return print(document, {});
    }
    if (nextAnswer == PrintResult::Failed) {
        return PrintResult::Failed;
    }
    render(document);
    return PrintResult::Printed;
}

PrintResult RecordingPrinting::preview(const PrintDocument &document)
{
    ++previews;
    lastPreview = document.preview;
    // The preview is a run in itself. If it answers Printed, runs grows by 2 and pages holds the
    // second run only.
    render(document);
    if (previewAnswer == PrintResult::Printed) {
        render(document);
    }
    return previewAnswer;
}

void RecordingPrinting::render(const PrintDocument &document)
{
    ++runs;
    pages.clear();
    lastDocumentName = document.documentName;
    lastLandscape = document.landscape;
    RecordingSurface surface(pages, document.landscape);
    if (document.beginPrint) {
        document.beginPrint();
    }
    // The page is added before printPage is asked to fill it, so a document without printPage
    // still leaves one empty page. Returning true asks for another page: true, true, false gives
    // three. The limit stops a document that goes on returning true.
    for (int page = 0; page < maxPrintedPages; ++page) {
        pages.emplace_back();
        if (!document.printPage || !document.printPage(surface)) {
            break;
        }
    }
}

} // namespace toolkit
