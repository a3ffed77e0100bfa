// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The layout of long texts. Qt's own document layout places a paragraph only once every
// paragraph above it is laid out, so right after a long text opens, a command at its end waits
// for all of it (about 0.3 s for a million characters). This one lays paragraphs out when they
// are drawn, hit or asked for, and places those it has not laid out yet by an estimate (their
// characters times their font's average advance over the width, lines of their font's height);
// the rest is laid out a few milliseconds at a time while the program is idle, and each real
// height replaces its estimate. A paragraph laid out above the top of the view moves the view
// along with it (viewMoved), so that what is on screen stays where it is.
//
// It lays out what a rich-text area of this editor holds: paragraphs with their character
// formats (fonts, colours, backgrounds) and paragraph formats (alignment, margins, indents,
// first-line indent, tab stops, line height, background, direction) and inline pictures. Tables,
// other frames and Qt's lists are not: a document with any of them keeps Qt's layout (suits()),
// and if one is pasted into a document laid out here, framesAppeared() asks for Qt's layout back.
// The rules for margins and lines follow Qt's layout, so that a text looks the same under both.

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QHash>

#include <cstdint>
#include <vector>

class QTextBlock;

namespace editor {

class LazyDocumentLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit LazyDocumentLayout(QTextDocument *document);
    ~LazyDocumentLayout() override;

    // Whether this layout can lay the document out: no frame but the root one, no list.
    static bool suits(const QTextDocument &document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width) { m_cursorWidth = width; }

    // The part of the document the view shows, in document coordinates.
    void setView(qreal top, qreal height);
    // Whether every paragraph has its real height.
    bool isComplete() const;
    // Lays out every paragraph not laid out yet.
    void layOutAll();

    // Pictures decoded from the document's bytes are kept up to this many bytes together: room
    // for a screenful of photos (a 4K screen's worth of pixels is 33 MB), so that a repaint does
    // not decode them again, and a quarter of what Qt lets one picture take. Beyond it the least
    // recently drawn go; one picture larger than all of it is kept beside it, the last drawn.
    static constexpr qsizetype picturesHeldAtMost = qsizetype(64) << 20;
    // The bytes of the decoded pictures kept now, and whether the named one is among them.
    qsizetype picturesHeld() const;
    bool holdsPicture(const QString &name) const;

signals:
    // Paragraphs above the view's top were laid out and moved the text in view by dy.
    void viewMoved(int dy);
    // The document now holds something only Qt's layout lays out.
    void framesAppeared();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // What a paragraph's height is estimated by, for each paragraph format.
    struct Paragraph
    {
        qreal topMargin;
        qreal bottomMargin;
        qreal sides; // margins and indents
        qreal lineHeight;
        qreal advance; // of an average character
    };
    struct Frame
    {
        qreal left = 0;   // the root frame's margin, border and padding on the left
        qreal top = 0;    // the same above
        qreal bottom = 0; // and below
        qreal sides = 0;  // both sides together
        qreal leftMargin = 0;
        qreal rightMargin = 0;
    };
    class ImageHandler;

    static Frame frameOf(const QTextDocument &document);

    qreal contentWidth() const;
    qreal viewHeight() const;
    void estimateAll() const;
    qreal estimate(const QTextBlock &block, const QTextBlock &previous) const;
    const Paragraph &paragraph(const QTextBlock &block) const;
    bool isLaidOut(int number) const { return m_laidOut[size_t(number)] == m_generation; }
    // Lays the block out when it has no current layout; returns its layout's position.
    QPointF ensureLaidOut(const QTextBlock &block, int number) const;
    qreal layOut(const QTextBlock &block) const;
    void setHeight(int number, qreal height) const;
    qreal top(int number) const;
    int blockAt(qreal y) const;
    void rebuildSums() const;
    void notify() const;
    void drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block,
                   const QRectF &clip) const;

    int m_cursorWidth = 1;
    Frame m_frame;
    // Per paragraph, by block number: its height with the space above it, the space above it,
    // and the generation its layout belongs to (older ones are estimates or stale).
    mutable std::vector<qreal> m_height;
    mutable std::vector<float> m_spaceAbove;
    mutable std::vector<std::uint32_t> m_laidOut;
    mutable std::vector<qreal> m_sums; // a Fenwick tree over m_height
    mutable std::uint32_t m_generation = 1;
    mutable bool m_estimatesStale = true;
    mutable bool m_anyLaidOut = false;
    mutable qreal m_estimatedWidth = -1;
    mutable qreal m_widest = 0;
    mutable QHash<int, Paragraph> m_paragraphs;
    mutable QSizeF m_reportedSize;
    mutable qreal m_viewTop = 0;
    qreal m_viewHeight = 0;
    mutable qreal m_pendingMove = 0;
    mutable bool m_drawing = false;
    mutable bool m_notifying = false;
    mutable bool m_repaint = false;
    mutable int m_idleFrom = 0;
    mutable QBasicTimer m_idle;
    bool m_framesReported = false;
    ImageHandler *m_images;
};

} // namespace editor
