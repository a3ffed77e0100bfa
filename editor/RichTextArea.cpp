// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/RichTextArea.h"

#include "editor/LazyDocumentLayout.h"

#include "toolkit/Clipboard.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

namespace editor {

namespace {

QList<PictureData> picturesOf(const QMimeData &source)
{
    QList<PictureData> pictures;
    if (source.hasUrls()) {
        for (const QUrl &url : source.urls()) {
            if (!url.isLocalFile()) {
                continue;
            }
            QFile file(url.toLocalFile());
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            PictureData picture = readPictureData(file.readAll());
            if (!picture.image.isNull()) {
                pictures << picture;
            }
        }
    }
    // Word processors put a rendering of copied text beside the text itself: the text wins.
    const bool image = source.hasImage() || source.hasFormat(QStringLiteral("image/jpeg"))
        || source.hasFormat(QStringLiteral("image/png"));
    if (pictures.isEmpty() && image && !source.hasText()) {
        // The file's own bytes where the source offers them, which a browser or an image viewer
        // does; Qt's image data would be a decoded copy.
        for (const char *type : {"image/jpeg", "image/png"}) {
            if (source.hasFormat(QLatin1String(type))) {
                PictureData picture = readPictureData(source.data(QLatin1String(type)));
                if (!picture.image.isNull()) {
                    pictures << picture;
                    return pictures;
                }
            }
        }
        const QImage picture = qvariant_cast<QImage>(source.imageData());
        if (!picture.isNull()) {
            pictures << PictureData{picture, {}};
        }
    }
    return pictures;
}

} // namespace

QImage readPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return readPictureData(file.readAll()).image;
}

PictureData readPictureData(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "bmp") {
        return {};
    }
    PictureData picture{reader.read(), {}};
    if (!picture.image.isNull() && format != "bmp") {
        picture.encoded = bytes;
    }
    return picture;
}

RichTextArea::RichTextArea(toolkit::Clipboard &clipboard, QWidget *parent)
    : QTextEdit(parent)
    , m_clipboard(clipboard)
{
    // The margin left of the text shows the text's own background.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);

    const auto refresh = [this] {
        showHighlightsInView();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this, refresh] {
        tellLayoutTheView();
        refresh();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
    connect(this, &QTextEdit::textChanged, this, refresh);
}

void RichTextArea::setFindHighlights(const QList<QTextCursor> &ranges, const QColor &colour)
{
    m_highlights = ranges;
    m_highlightLengths.clear();
    m_highlightLengths.reserve(ranges.size());
    for (QTextCursor &range : m_highlights) {
        // Text typed just after a match goes after the highlight's end, not into it; text typed
        // just before it moves the whole highlight on, as a cursor's anchor does anyway.
        range.setKeepPositionOnInsert(true);
        m_highlightLengths.append(range.selectionEnd() - range.selectionStart());
    }
    m_highlightColour = colour;
    disconnect(m_watchedDocument);
    if (!m_highlights.isEmpty()) {
        m_watchedDocument = connect(
            document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { dropEditedHighlights(position, added); });
    }
    showHighlightsInView();
}

void RichTextArea::dropEditedHighlights(int position, int added)
{
    // Only the highlights that touch the changed text can have changed; the list is in document
    // order. A highlight whose match was edited no longer spans its length, forwards.
    auto at = std::lower_bound(
        m_highlights.cbegin(), m_highlights.cend(), position,
        [](const QTextCursor &range, int changed) { return range.selectionEnd() < changed; });
    qsizetype i = at - m_highlights.cbegin();
    while (i < m_highlights.size() && m_highlights[i].selectionStart() <= position + added) {
        const QTextCursor &range = m_highlights[i];
        if (range.position() - range.anchor() == m_highlightLengths[i]) {
            ++i;
        } else {
            m_highlights.removeAt(i);
            m_highlightLengths.removeAt(i);
        }
    }
}

void RichTextArea::showHighlightsInView()
{
    if (m_highlights.isEmpty()) {
        if (!extraSelections().isEmpty()) {
            setExtraSelections({});
        }
        return;
    }
    const QRect view = viewport()->rect();
    const int first = cursorForPosition(view.topLeft()).position();
    const int last = cursorForPosition(view.bottomRight()).position();
    auto from = std::lower_bound(
        m_highlights.cbegin(), m_highlights.cend(), first,
        [](const QTextCursor &range, int position) { return range.selectionEnd() < position; });
    QTextCharFormat format;
    format.setBackground(m_highlightColour);
    QList<QTextEdit::ExtraSelection> shown;
    for (; from != m_highlights.cend() && from->selectionStart() <= last; ++from) {
        if (from->hasSelection()) {
            shown.append({*from, format});
        }
    }
    setExtraSelections(shown);
}

void RichTextArea::copyToClipboard()
{
    if (textCursor().hasSelection()) {
        m_clipboard.setMimeData(createMimeDataFromSelection());
    }
}

void RichTextArea::cutToClipboard()
{
    if (textCursor().hasSelection() && !isReadOnly()) {
        copyToClipboard();
        textCursor().removeSelectedText();
    }
}

void RichTextArea::pasteFromClipboard()
{
    const QMimeData *data = m_clipboard.mimeData();
    if (data && !isReadOnly() && canInsertFromMimeData(data)) {
        insertFromMimeData(data);
        ensureCursorVisible();
    }
}

void RichTextArea::insertPicture(const QImage &picture, const QByteArray &encoded)
{
    const bool jpeg = encoded.startsWith("\xFF\xD8\xFF");
    const QString name = newPictureName(jpeg);
    if (encoded.isEmpty()) {
        document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    } else {
        document()->addResource(QTextDocument::ImageResource, QUrl(name), encoded);
    }
    QTextImageFormat format;
    format.setName(name);
    qreal width = picture.width();
    qreal height = picture.height();
    const qreal room = viewport()->width() - 2 * document()->documentMargin();
    if (room > 0 && width > room) {
        height = height * room / width;
        width = room;
    }
    format.setWidth(width);
    format.setHeight(height);
    textCursor().insertImage(format);
}

QString RichTextArea::newPictureName(bool jpeg)
{
    // Pictures read from a file have names of the reader's choosing; stay clear of them.
    QString name;
    do {
        name = QStringLiteral("dropped-picture-%1.%2")
                   .arg(++m_pictureCount)
                   .arg(jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    } while (document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    return name;
}

std::unique_ptr<QTextDocument> RichTextArea::newDocument() const
{
    const QTextDocument &shown = *document();
    auto made = std::make_unique<QTextDocument>();
    made->setDefaultFont(shown.defaultFont());
    made->setDefaultTextOption(shown.defaultTextOption());
    made->setDocumentMargin(shown.documentMargin());
    made->setIndentWidth(shown.indentWidth());
    made->setUseDesignMetrics(shown.useDesignMetrics());
    made->setDefaultStyleSheet(shown.defaultStyleSheet());
    return made;
}

void RichTextArea::replaceDocument(std::unique_ptr<QTextDocument> document)
{
    setFindHighlights({}, m_highlightColour);
    // Qt lays a text out from its start, so right after a long text opens, a command at its end
    // waits for the layout of all of it, and about half of that is OpenType shaping, which Latin
    // and Cyrillic text needs only for kerning and ligatures (a Windows rich-text box draws
    // neither). Scripts that cannot be read without shaping keep it.
    QFont font = document->defaultFont();
    const int strategy = font.styleStrategy() & ~QFont::PreferNoShaping;
    font.setStyleStrategy(QFont::StyleStrategy(
        document->characterCount() > longText ? strategy | QFont::PreferNoShaping : strategy));
    document->setDefaultFont(font);
    // Qt's layout would still place the end of a long text only after all of it; our own places
    // it at once. It lays out no tables, frames or lists: such a document keeps Qt's.
    if (document->characterCount() > longText && LazyDocumentLayout::suits(*document)) {
        auto *layout = new LazyDocumentLayout(document.get());
        document->setDocumentLayout(layout);
        connect(layout, &LazyDocumentLayout::viewMoved, this, [this](int dy) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
        });
        connect(
            layout, &LazyDocumentLayout::framesAppeared, this,
            [this, layout] {
                if (QTextEdit::document()->documentLayout() == layout) {
                    // Qt makes its own layout when the document has none.
                    QTextEdit::document()->setDocumentLayout(nullptr);
                    QTextEdit::document()->documentLayout();
                }
            },
            Qt::QueuedConnection);
    }
    // The area's first document belongs to Qt's text control, which destroys it when another
    // is set; those set here belong to the area.
    QTextDocument *previous = QTextEdit::document();
    const bool ours = previous->parent() == this;
    document->setParent(this);
    setDocument(document.release());
    if (ours) {
        delete previous;
    }
    tellLayoutTheView();
}

void RichTextArea::tellLayoutTheView()
{
    if (auto *layout
        = qobject_cast<LazyDocumentLayout *>(QTextEdit::document()->documentLayout())) {
        layout->setView(verticalScrollBar()->value(), viewport()->height());
    }
}

void RichTextArea::setSelectionMargin(int width)
{
    setViewportMargins(width, 0, 0, 0);
}

bool RichTextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasUrls() || source->hasImage()
        || source->hasFormat(QStringLiteral("image/jpeg"))
        || source->hasFormat(QStringLiteral("image/png"))
        || QTextEdit::canInsertFromMimeData(source);
}

void RichTextArea::insertFromMimeData(const QMimeData *source)
{
    const QList<PictureData> pictures = picturesOf(*source);
    if (pictures.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    textCursor().beginEditBlock();
    for (const PictureData &picture : pictures) {
        insertPicture(picture.image, picture.encoded);
    }
    textCursor().endEditBlock();
}

bool RichTextArea::event(QEvent *event)
{
    // A press in the selection margin (outside the viewport) selects the line beside it.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPoint at = press->position().toPoint();
        if (press->button() == Qt::LeftButton && at.x() < viewport()->x()) {
            QTextCursor line = cursorForPosition({0, at.y() - viewport()->y()});
            line.movePosition(QTextCursor::StartOfLine);
            line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
            setTextCursor(line);
            setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QTextEdit::event(event);
}

void RichTextArea::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        cutToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteFromClipboard();
    } else {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RichTextArea::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu) {
        m_contextMenu->popup(event->globalPos());
        event->accept();
    } else {
        event->ignore();
    }
}

void RichTextArea::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    tellLayoutTheView();
    showHighlightsInView();
}

void RichTextArea::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}

} // namespace editor
