// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor's rich-text area: a QTextEdit whose copy, cut and paste (menu commands and keys
// alike) go through the service bundle's clipboard instead of the system one, which takes
// pictures dropped or pasted into it (JPEG, BMP and PNG files, or image data) as pictures of
// the document, which shows a context menu set on it, and which has a selection margin on the
// left where a click selects the line beside it.
//
// It also shows find highlights over the text rather than in it, so that the document, its undo
// history and its modified mark stay as they were. They are kept as cursors, which follow the
// user's edits, and only those in view are handed to Qt as extra selections: Qt measures every
// extra selection it is given, and on a long text with thousands of matches that means shaping
// every matched paragraph again. A highlight covers its match and nothing else: text typed at
// either end of it stays outside, and an edit inside the match removes its highlight.

#include <QList>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>

class QImage;
class QMenu;

namespace toolkit {
class Clipboard;
}

namespace editor {

class RichTextArea : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextArea(toolkit::Clipboard &clipboard, QWidget *parent = nullptr);

    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();

    // Inserts the picture at the caret as an image resource of the document, shown no wider
    // than the area. Given the JPEG or PNG file it came as, the document keeps those bytes, so
    // that a saved photo stays the size it was.
    void insertPicture(const QImage &picture, const QByteArray &encoded = {});

    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    QMenu *contextMenu() const { return m_contextMenu; }

    // A new, empty document with the settings of the area's own (its font, margin, tab width),
    // to be filled apart and then shown through replaceDocument(). Filled while shown, a long
    // document is laid out again and again as it grows: minutes for half a million paragraphs.
    std::unique_ptr<QTextDocument> newDocument() const;
    // Shows the document instead of the current one, which is destroyed, and drops the find
    // highlights. The area lays out only what is in view at once, the rest when it is idle.
    // A text longer than longText characters is drawn without kerning and ligatures where its
    // script needs no shaping, which halves its layout, and gets the layout of long texts
    // (LazyDocumentLayout), which reaches its end without laying out all that comes before.
    void replaceDocument(std::unique_ptr<QTextDocument> document);
    static constexpr int longText = 100000;

    // Width of the selection margin, in pixels.
    void setSelectionMargin(int width);

    // Replaces the find highlights; the ranges must be in document order.
    void setFindHighlights(const QList<QTextCursor> &ranges, const QColor &colour);
    const QList<QTextCursor> &findHighlights() const { return m_highlights; }

signals:
    void mouseReleased();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString newPictureName(bool jpeg);
    void showHighlightsInView();
    void tellLayoutTheView();
    void dropEditedHighlights(int position, int added);

    toolkit::Clipboard &m_clipboard;
    QMenu *m_contextMenu = nullptr;
    int m_pictureCount = 0;
    QList<QTextCursor> m_highlights;
    QList<int> m_highlightLengths; // each match's length, to tell an edited match
    QColor m_highlightColour;
    QMetaObject::Connection m_watchedDocument;
};

// A picture as the editor takes it in: the image, and the bytes of the JPEG or PNG file it came
// as (empty for other kinds).
struct PictureData
{
    QImage image;
    QByteArray encoded;
};

// Reads a JPEG, BMP or PNG picture, recognised by its content; null for anything else.
QImage readPicture(const QString &path);
// The same from a file's bytes, keeping them when they are JPEG or PNG.
PictureData readPictureData(const QByteArray &bytes);

} // namespace editor
