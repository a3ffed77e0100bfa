// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/LazyDocumentLayout.h"

#include <QCache>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTimerEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

constexpr std::uint32_t staleLayout = 0xFFFFFFFF; // laid out once, for another width or format
constexpr std::uint32_t estimated = 0;            // never laid out
constexpr qint64 idleSliceMs = 8;
constexpr int idleIntervalMs = 10;
// Changes to at most this many paragraphs are laid out at once; larger ones are estimated.
constexpr int layOutAtOnce = 64;

// Qt's layout computes in 1/64 pixel and drops what is finer; doing the same keeps both
// layouts on the same pixels.
qreal fixed(qreal value)
{
    return qreal(int(value * 64)) / 64;
}

qreal indentOf(const QTextDocument &document, const QTextBlockFormat &format)
{
    return fixed(format.indent() * document.indentWidth());
}

} // namespace

// Inline pictures: the document's image resources at the size their format gives (one side
// given: the other in proportion; none: the picture's own size), as Qt draws them. A picture the
// document holds as encoded bytes is decoded when drawn and kept in a cache bounded by its bytes,
// so that a long text with many photos holds only those drawn last, not all it ever showed; the
// others are decoded again when they come back into view. Sizes stay known once read.
class LazyDocumentLayout::ImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit ImageHandler(QObject *parent)
        : QObject(parent)
        , m_decoded(picturesHeldAtMost)
    { }

    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        QSize size(qRound(image.width()), qRound(image.height()));
        if (!hasWidth || !hasHeight) {
            const QSizeF own = ownSize(*document, image.name());
            if (own.width() != 0 && own.height() != 0) {
                if (!hasWidth) {
                    size.setWidth(hasHeight ? qMax(
                                      int(own.width() * (qreal(size.height()) / own.height())), 1)
                                            : int(own.width()));
                }
                if (!hasHeight) {
                    size.setHeight(
                        hasWidth ? qMax(int(own.height() * (qreal(size.width()) / own.width())), 1)
                                 : int(own.height()));
                }
            }
        }
        return size;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                    const QTextFormat &format) override
    {
        const QImage image = picture(*document, format.toImageFormat().name());
        if (!image.isNull()) {
            painter->drawImage(rect, image, image.rect());
        }
    }

    void forget()
    {
        m_decoded.clear();
        m_sizes.clear();
        m_largeName.clear();
        m_large = QImage();
    }

    qsizetype held() const { return m_decoded.totalCost() + m_large.sizeInBytes(); }
    bool holds(const QString &name) const
    {
        return m_decoded.contains(name) || (!m_largeName.isEmpty() && name == m_largeName);
    }

private:
    QSizeF ownSize(const QTextDocument &document, const QString &name)
    {
        auto found = m_sizes.constFind(name);
        if (found == m_sizes.cend()) {
            found = m_sizes.insert(name, picture(document, name).deviceIndependentSize());
        }
        return *found;
    }

    QImage picture(const QTextDocument &document, const QString &name)
    {
        if (const QImage *decoded = m_decoded.object(name)) {
            return *decoded;
        }
        if (name == m_largeName) {
            return m_large;
        }
        const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(name));
        if (data.userType() == QMetaType::QImage) {
            return qvariant_cast<QImage>(data); // the document's own, shared: nothing to hold
        }
        QImage image;
        if (data.userType() == QMetaType::QPixmap) {
            image = qvariant_cast<QPixmap>(data).toImage();
        } else if (data.userType() == QMetaType::QByteArray) {
            image.loadFromData(data.toByteArray());
        }
        if (image.sizeInBytes() <= m_decoded.maxCost()) {
            m_decoded.insert(name, new QImage(image), image.sizeInBytes());
        } else {
            // Larger than the whole cache: the last such one is kept beside it, so that typing
            // next to a big photo does not decode it at every key.
            m_largeName = name;
            m_large = image;
        }
        m_sizes.insert(name, image.deviceIndependentSize());
        return image;
    }

    QCache<QString, QImage> m_decoded; // by bytes
    QString m_largeName;
    QImage m_large;
    QHash<QString, QSizeF> m_sizes;
};

LazyDocumentLayout::Frame LazyDocumentLayout::frameOf(const QTextDocument &document)
{
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    const qreal inner = fixed(format.border()) + fixed(format.padding());
    Frame frame;
    frame.leftMargin = fixed(format.leftMargin());
    frame.rightMargin = fixed(format.rightMargin());
    frame.left = frame.leftMargin + inner;
    frame.top = fixed(format.topMargin()) + inner;
    frame.bottom = fixed(format.bottomMargin()) + inner;
    frame.sides = frame.leftMargin + frame.rightMargin + 2 * inner;
    return frame;
}

LazyDocumentLayout::LazyDocumentLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , m_images(new ImageHandler(this))
{
    registerHandler(QTextFormat::ImageObject, m_images);
    m_frame = frameOf(*document);
}

LazyDocumentLayout::~LazyDocumentLayout() = default;

qsizetype LazyDocumentLayout::picturesHeld() const
{
    return m_images->held();
}

bool LazyDocumentLayout::holdsPicture(const QString &name) const
{
    return m_images->holds(name);
}

bool LazyDocumentLayout::suits(const QTextDocument &document)
{
    return document.rootFrame()->childFrames().isEmpty()
        && document.findChildren<QTextList *>(Qt::FindDirectChildrenOnly).isEmpty();
}

qreal LazyDocumentLayout::contentWidth() const
{
    return fixed(document()->pageSize().width()) - m_frame.sides;
}

const LazyDocumentLayout::Paragraph &LazyDocumentLayout::paragraph(const QTextBlock &block) const
{
    // By paragraph format: reading a paragraph's character format means a search through the
    // text, which for a million paragraphs would cost more than all the rest of the estimate.
    // Paragraphs of one format mostly share their font too; the first one seen stands for all.
    const int index = block.blockFormatIndex();
    auto found = m_paragraphs.find(index);
    if (found == m_paragraphs.end()) {
        const QTextBlockFormat format = block.blockFormat();
        const QFontMetricsF font(block.charFormat().font().resolve(document()->defaultFont()));
        Paragraph made;
        made.topMargin = format.topMargin();
        made.bottomMargin = format.bottomMargin();
        made.sides = format.leftMargin() + format.rightMargin() + indentOf(*document(), format)
            + format.textIndent();
        made.lineHeight = format.lineHeight(
            std::ceil(font.ascent() + font.descent() + qMax<qreal>(font.leading(), 0)), 1);
        made.advance = qMax<qreal>(font.averageCharWidth(), 1);
        found = m_paragraphs.insert(index, made);
    }
    return *found;
}

qreal LazyDocumentLayout::estimate(const QTextBlock &block, const QTextBlock &previous) const
{
    if (!block.isVisible()) {
        return 0;
    }
    const Paragraph &format = paragraph(block);
    const qreal above
        = previous.isValid() ? qMax(format.topMargin, paragraph(previous).bottomMargin) : 0;
    const qreal width = qMax(format.advance, contentWidth() - format.sides);
    const qreal lines = qMax<qreal>(1, std::ceil((block.length() - 1) * format.advance / width));
    return above + lines * format.lineHeight;
}

void LazyDocumentLayout::estimateAll() const
{
    const size_t count = size_t(document()->blockCount());
    if (m_height.size() != count) {
        // Blocks came or went without a change that named them: start afresh.
        m_height.assign(count, 0);
        m_spaceAbove.assign(count, 0);
        m_laidOut.assign(count, estimated);
        m_estimatesStale = true;
    }
    const qreal width = contentWidth();
    if (!m_estimatesStale && width == m_estimatedWidth) {
        return;
    }
    m_estimatesStale = false;
    m_estimatedWidth = width;
    QTextBlock previous;
    size_t i = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && i < count;
         previous = block, block = block.next(), ++i) {
        if (m_laidOut[i] == estimated) {
            m_height[i] = estimate(block, previous);
        }
    }
    rebuildSums();
}

qreal LazyDocumentLayout::layOut(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    QTextLayout *layout = block.layout();
    if (!block.isVisible()) {
        m_spaceAbove[size_t(number)] = 0;
        layout->clearLayout();
        return 0;
    }
    const QTextDocument &document = *this->document();
    const QTextBlockFormat format = block.blockFormat();
    const QTextBlock previous = block.previous();
    // The space between two paragraphs is the larger of the one's bottom margin and the other's
    // top margin; the first paragraph's top margin and the last one's bottom margin do not count.
    const qreal above = previous.isValid()
        ? fixed(qMax(format.topMargin(), previous.blockFormat().bottomMargin()))
        : 0;
    m_spaceAbove[size_t(number)] = float(above);

    const Qt::LayoutDirection direction = block.textDirection();
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = option.alignment();
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        alignment = format.alignment();
    }
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    if (format.nonBreakableLines() || document.pageSize().width() < 0) {
        option.setWrapMode(QTextOption::ManualWrap);
    }
    layout->setTextOption(option);

    const qreal indent = indentOf(document, format);
    const bool rightToLeft = direction == Qt::RightToLeft;
    const qreal leftMargin = fixed(format.leftMargin()) + (rightToLeft ? 0 : indent);
    const qreal rightMargin = fixed(format.rightMargin()) + (rightToLeft ? indent : 0);
    const qreal right = contentWidth() - rightMargin;
    const QTextBlockFormat::LineHeightTypes heightType
        = QTextBlockFormat::LineHeightTypes(format.lineHeightType());

    qreal y = 0;
    qreal bottom = 0;
    bool first = true;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        qreal lineLeft = leftMargin;
        qreal lineRight = right;
        if (first) {
            const qreal textIndent = fixed(format.textIndent());
            if (rightToLeft) {
                lineRight -= textIndent;
            } else {
                lineLeft += textIndent;
            }
            first = false;
        }
        line.setLineWidth(lineRight - lineLeft);

        // Each line takes its height rounded up to a pixel, or what the paragraph's line height
        // makes of it.
        const qreal natural = std::ceil(line.ascent() + line.descent() + line.leading());
        const qreal height = fixed(format.lineHeight(natural, 1));
        const qreal lineBottom = fixed(format.lineHeight(line.height(), 1));
        qreal adjustment = 0;
        if (heightType == QTextBlockFormat::FixedHeight) {
            // Qt places a fixed-height line's baseline at four fifths of it, in 1/64 pixel.
            const int fifths = int(height * 64) * 4 / 5;
            adjustment = fixed(line.ascent() + qMax<qreal>(line.leading(), 0)) - qreal(fifths) / 64;
        } else if (heightType == QTextBlockFormat::MinimumHeight) {
            adjustment = fixed(line.height()) - height;
        }
        line.setPosition(QPointF(lineLeft, y - adjustment));
        bottom = y + lineBottom;
        y += height;
        m_widest = qMax(m_widest, fixed(line.x() + line.naturalTextWidth()) + rightMargin);
    }
    layout->endLayout();
    return above + qMax(y, bottom);
}

QPointF LazyDocumentLayout::ensureLaidOut(const QTextBlock &block, int number) const
{
    if (!isLaidOut(number)) {
        const qreal before = m_height[size_t(number)];
        const bool aboveView = top(number) + before <= m_viewTop;
        setHeight(number, layOut(block));
        m_laidOut[size_t(number)] = m_generation;
        m_anyLaidOut = true;
        if (aboveView) {
            // What is in view stays where it is on screen.
            const qreal moved = m_height[size_t(number)] - before;
            m_pendingMove += moved;
            m_viewTop += moved;
        } else if (top(number) < m_viewTop + m_viewHeight) {
            m_repaint = true;
        }
        if (!m_idle.isActive()) {
            m_idle.start(idleIntervalMs, const_cast<LazyDocumentLayout *>(this));
        }
    }
    const QPointF position(m_frame.left, top(number) + qreal(m_spaceAbove[size_t(number)]));
    block.layout()->setPosition(position);
    return position;
}

void LazyDocumentLayout::setHeight(int number, qreal height) const
{
    const qreal change = height - m_height[size_t(number)];
    m_height[size_t(number)] = height;
    if (change != 0) {
        const size_t count = m_height.size();
        for (size_t k = size_t(number) + 1; k <= count; k += k & (~k + 1)) {
            m_sums[k] += change;
        }
    }
}

qreal LazyDocumentLayout::top(int number) const
{
    qreal sum = m_frame.top;
    for (size_t k = size_t(number); k > 0; k -= k & (~k + 1)) {
        sum += m_sums[k];
    }
    return sum;
}

int LazyDocumentLayout::blockAt(qreal y) const
{
    const size_t count = m_height.size();
    if (count == 0) {
        return -1;
    }
    qreal rest = y - m_frame.top;
    size_t at = 0;
    size_t step = 1;
    while (step * 2 <= count) {
        step *= 2;
    }
    for (; step > 0; step /= 2) {
        if (at + step <= count && m_sums[at + step] <= rest) {
            at += step;
            rest -= m_sums[at];
        }
    }
    return int(std::min(at, count - 1));
}

void LazyDocumentLayout::rebuildSums() const
{
    const size_t count = m_height.size();
    m_sums.assign(count + 1, 0);
    for (size_t i = 1; i <= count; ++i) {
        m_sums[i] += m_height[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= count) {
            m_sums[parent] += m_sums[i];
        }
    }
}

QSizeF LazyDocumentLayout::documentSize() const
{
    if (document()->pageSize().isNull()) {
        return {};
    }
    estimateAll();
    const auto &frame = m_frame;
    const qreal height = top(int(m_height.size())) + frame.bottom;
    return {qMax(contentWidth(), m_widest) + frame.sides, height};
}

QRectF LazyDocumentLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame()) {
        return {};
    }
    return {QPointF(0, 0), documentSize()};
}

QRectF LazyDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (document()->pageSize().isNull() || !block.isValid() || !block.isVisible()) {
        return {};
    }
    estimateAll();
    const int number = block.blockNumber();
    if (!isLaidOut(number) || (number > 0 && !isLaidOut(number - 1))) {
        // The caret's paragraph is asked for to bring it into view: lay out a screenful above
        // it too, or the paint of what is then in view would push it out of view again.
        qreal above = 0;
        int i = number - 1;
        for (QTextBlock previous = block.previous(); previous.isValid() && above < viewHeight();
             previous = previous.previous(), --i) {
            ensureLaidOut(previous, i);
            above += m_height[size_t(i)];
        }
    }
    const QPointF position = ensureLaidOut(block, number);
    QRectF rect = block.layout()->boundingRect();
    rect.moveTopLeft(position);
    notify();
    return rect;
}

int LazyDocumentLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    if (document()->pageSize().isNull()) {
        return -1;
    }
    estimateAll();
    int number = blockAt(point.y());
    if (number < 0) {
        return -1;
    }
    QTextBlock block = document()->findBlockByNumber(number);
    // A paragraph's real height may move the point into its neighbour.
    for (int tries = 0; tries < 8; ++tries) {
        ensureLaidOut(block, number);
        const qreal blockTop = top(number);
        if (point.y() < blockTop && number > 0) {
            block = block.previous();
            --number;
        } else if (point.y() >= blockTop + m_height[size_t(number)]
                   && number + 1 < int(m_height.size())) {
            block = block.next();
            ++number;
        } else {
            break;
        }
    }
    notify();

    const QTextLayout *layout = block.layout();
    const QRectF text = layout->boundingRect().translated(layout->position());
    int position = block.position();
    bool exact = false;
    if (point.y() > text.bottom()) {
        position += block.length();
    } else if (point.y() >= text.top()) {
        const QPointF at = point - layout->position();
        int offset = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF rect = line.naturalTextRect();
            if (rect.top() > at.y()) {
                offset = qMin(offset, line.textStart());
            } else if (rect.bottom() <= at.y()) {
                offset = qMax(offset, line.textStart() + line.textLength());
            } else {
                exact = rect.left() <= at.x() && rect.right() >= at.x();
                offset
                    = line.xToCursor(at.x(),
                                     accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                              : QTextLine::CursorBetweenCharacters);
                break;
            }
        }
        position += offset;
    }
    if (accuracy == Qt::ExactHit && !exact) {
        return -1;
    }
    return std::clamp(position, 0,
                      document()->rootFrame()->lastPosition()
                          + int(layout->preeditAreaText().size()));
}

void LazyDocumentLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (document()->pageSize().isNull()) {
        return;
    }
    estimateAll();
    m_drawing = true;
    const auto &frame = m_frame;
    const QRectF frameClip = QRectF(QPointF(0, 0), documentSize())
                                 .adjusted(frame.leftMargin, 0, -frame.rightMargin, 0);
    const bool everything = !context.clip.isValid();
    const QRectF clip = everything ? frameClip : (context.clip & frameClip);
    int number = everything ? 0 : qMax(0, blockAt(context.clip.top()));
    for (QTextBlock block = document()->findBlockByNumber(number); block.isValid();
         block = block.next(), ++number) {
        ensureLaidOut(block, number);
        if (!everything && top(number) > context.clip.bottom()) {
            break;
        }
        drawBlock(painter, context, block, clip);
    }
    m_drawing = false;
    // The sizes that changed are told once the paint is over.
    if (!m_idle.isActive()) {
        m_idle.start(idleIntervalMs, this);
    }
}

void LazyDocumentLayout::drawBlock(QPainter *painter, const PaintContext &context,
                                   const QTextBlock &block, const QRectF &clip) const
{
    const QTextLayout *layout = block.layout();
    const QRectF bounds = layout->boundingRect().translated(layout->position());
    if (!block.isVisible() || bounds.bottom() < context.clip.y()
        || (context.clip.isValid() && bounds.top() > context.clip.bottom())) {
        return;
    }
    const QBrush background = block.blockFormat().background();
    if (background != Qt::NoBrush) {
        painter->save();
        painter->setBrushOrigin(bounds.topLeft());
        painter->fillRect(bounds, background);
        painter->restore();
    }

    const int start = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection &range : context.selections) {
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, range.format});
        } else if (!range.cursor.hasSelection()
                   && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
            if (whole.start + whole.length == length - 1) {
                ++whole.length; // with the paragraph's end
            }
            selections.append(whole);
        }
    }

    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    layout->draw(painter, QPointF(), selections, clip);
    if (context.cursorPosition >= start && context.cursorPosition < start + length) {
        layout->drawCursor(painter, QPointF(), context.cursorPosition - start, m_cursorWidth);
    } else if (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty()) {
        // The caret inside text an input method is composing.
        layout->drawCursor(painter, QPointF(),
                           layout->preeditAreaPosition() - (context.cursorPosition + 2),
                           m_cursorWidth);
    }
    painter->setPen(pen);
}

void LazyDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (!m_framesReported && !suits(*document())) {
        m_framesReported = true;
        emit framesAppeared();
    }
    if (from == 0 && charsAdded >= document()->characterCount()) {
        m_images->forget(); // a new text, perhaps new pictures under old names
    }
    m_frame = frameOf(*document());
    const int count = document()->blockCount();
    const bool everything
        = from == 0 && charsRemoved == 0 && charsAdded >= document()->characterCount();
    if (everything || m_height.empty()) {
        // A new width, font or text option: every layout is stale, and the estimates of what
        // was never laid out are made again.
        ++m_generation;
        if (m_generation == staleLayout) {
            m_generation = 1;
        }
        m_estimatesStale = true;
        m_paragraphs.clear();
        m_widest = 0;
        // A stale layout is cleared, so that whoever reads a paragraph's lines asks for them anew.
        size_t i = 0;
        for (QTextBlock block = document()->begin();
             m_anyLaidOut && block.isValid() && i < m_laidOut.size(); block = block.next(), ++i) {
            if (m_laidOut[i] != estimated) {
                m_laidOut[i] = staleLayout;
                block.clearLayout();
            }
        }
        m_idleFrom = 0;
    } else {
        // The paragraphs from the one that holds the change to the one that holds its end took
        // the place of those that were there; the one after them may have new space above it.
        QTextBlock first = document()->findBlock(from);
        QTextBlock last = document()->findBlock(from + charsAdded);
        if (!first.isValid()) {
            first = document()->lastBlock();
        }
        if (!last.isValid()) {
            last = document()->lastBlock();
        }
        const int a = first.blockNumber();
        const int b = qMax(a, last.blockNumber());
        const int added = count - int(m_height.size());
        const int oldEnd = b - added + 1; // one past the last old paragraph replaced
        if (oldEnd < a || oldEnd > int(m_height.size())) {
            m_height.clear(); // lost track: start afresh
            estimateAll();
        } else {
            const auto replace = [&](auto &values, auto value) {
                values.erase(values.begin() + a, values.begin() + oldEnd);
                values.insert(values.begin() + a, size_t(b - a + 1), value);
            };
            if (added == 0 && charsRemoved == charsAdded) {
                // Formats changed, not the text: the old heights are the better estimate.
                int i = a;
                for (QTextBlock block = first; i <= qMin(b + 1, count - 1);
                     block = block.next(), ++i) {
                    if (m_laidOut[size_t(i)] != estimated) {
                        m_laidOut[size_t(i)] = staleLayout;
                        block.clearLayout();
                    }
                }
            } else {
                replace(m_height, qreal(0));
                replace(m_spaceAbove, 0.0f);
                replace(m_laidOut, estimated);
                if (b + 1 < count && m_laidOut[size_t(b + 1)] == m_generation) {
                    m_laidOut[size_t(b + 1)] = staleLayout;
                    document()->findBlockByNumber(b + 1).clearLayout();
                }
                QTextBlock previous = first.previous();
                int i = a;
                for (QTextBlock block = first; i <= b;
                     previous = block, block = block.next(), ++i) {
                    m_height[size_t(i)] = estimate(block, previous);
                }
                rebuildSums();
            }
            if (!document()->pageSize().isNull() && b - a < layOutAtOnce) {
                // What was typed or changed is laid out now, as a paint needs it soon anyway;
                // an edit moves the text after it like any layout does.
                const qreal viewTop = m_viewTop;
                const qreal pending = m_pendingMove;
                int i = a;
                for (QTextBlock block = first; i <= qMin(b + 1, count - 1);
                     block = block.next(), ++i) {
                    ensureLaidOut(block, i);
                }
                m_viewTop = viewTop;
                m_pendingMove = pending;
            }
        }
        m_idleFrom = qMin(m_idleFrom, a);
    }
    if (!m_idle.isActive()) {
        m_idle.start(idleIntervalMs, this);
    }
    m_repaint = true;
    notify();
}

void LazyDocumentLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_idle.timerId()) {
        QAbstractTextDocumentLayout::timerEvent(event);
        return;
    }
    if (document()->pageSize().isNull()) {
        m_idle.stop();
        return;
    }
    estimateAll();
    // The rest of the text, a slice at a time while nothing else waits.
    QElapsedTimer slice;
    slice.start();
    const int count = int(m_height.size());
    int number = m_idleFrom;
    QTextBlock block = document()->findBlockByNumber(number);
    for (; block.isValid() && number < count; block = block.next(), ++number) {
        if (!isLaidOut(number)) {
            ensureLaidOut(block, number);
            if (slice.elapsed() >= idleSliceMs) {
                ++number;
                break;
            }
        }
    }
    m_idleFrom = number;
    if (number >= count) {
        m_idle.stop();
        m_idleFrom = count;
    }
    notify();
}

bool LazyDocumentLayout::isComplete() const
{
    if (document()->pageSize().isNull()) {
        return false;
    }
    estimateAll();
    return std::all_of(m_laidOut.begin(), m_laidOut.end(),
                       [this](std::uint32_t laidOut) { return laidOut == m_generation; });
}

void LazyDocumentLayout::layOutAll()
{
    if (document()->pageSize().isNull()) {
        return;
    }
    estimateAll();
    int number = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        ensureLaidOut(block, number++);
    }
    m_idleFrom = number;
    m_idle.stop();
    notify();
}

qreal LazyDocumentLayout::viewHeight() const
{
    return m_viewHeight > 0 ? m_viewHeight : 1000;
}

void LazyDocumentLayout::setView(qreal top, qreal height)
{
    m_viewTop = top;
    m_viewHeight = height;
}

void LazyDocumentLayout::notify() const
{
    if (m_notifying || m_drawing) {
        return;
    }
    m_notifying = true;
    auto *self = const_cast<LazyDocumentLayout *>(this);
    const QSizeF size = documentSize();
    const int move = int(std::trunc(m_pendingMove));
    m_pendingMove -= move;
    // The view moves within the scroll range it has: up before the range shrinks, down after
    // it has grown.
    if (move < 0) {
        emit self->viewMoved(move);
    }
    if (size != m_reportedSize) {
        m_reportedSize = size;
        emit self->documentSizeChanged(size);
    }
    if (move > 0) {
        emit self->viewMoved(move);
    }
    if (m_repaint) {
        m_repaint = false;
        emit self->update();
    }
    m_notifying = false;
}

} // namespace editor

#include "LazyDocumentLayout.moc"
