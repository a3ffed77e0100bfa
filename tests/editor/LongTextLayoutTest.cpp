// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The layout of long texts: it draws a text as Qt's layout does, pixel for pixel, once laid out;
// right after a long letter opens through the window, Ctrl+End and a letter type at its end in
// view before the text above is laid out, a click lands on the character under the mouse, find
// highlights show, the view stays put while the rest of the text is laid out, and photos
// scrolled past are not all kept decoded. A document with a table keeps Qt's layout, and gets it
// back when a table is pasted into it.

#include "tests/editor/EditorFixture.h"

#include "editor/LazyDocumentLayout.h"
#include "editor/RichTextArea.h"
#include "editor/TextCommands.h"

#include "tests/support/Keyboard.h"

#include "toolkit/Clipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <random>

using namespace Qt::StringLiterals;

namespace editor_tests {
namespace {

QImage checkerboard()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, ((x / 5 + y / 5) % 2) ? 0xff2060c0 : 0xfff0d020);
        }
    }
    return image;
}

// Every paragraph and character format the editor's documents carry, several paragraphs long
// enough to wrap, and a picture.
void fillMixed(QTextDocument &document)
{
    document.addResource(QTextDocument::ImageResource, QUrl(u"board.png"_s), checkerboard());
    QTextCursor cursor(&document);
    const QString words = u"Сегодня мы поднялись на перевал и увидели озеро, синее как небо; "
                          u"вечером костёр и чай, а утром снова в путь. "_s;
    QTextCharFormat serif;
    serif.setFontFamilies({u"Times New Roman"_s});
    serif.setFontPointSize(16);
    serif.setFontWeight(QFont::Bold);
    serif.setForeground(QColor(0xc0, 0, 0));
    QTextCharFormat marked;
    marked.setBackground(QColor(Qt::yellow));
    marked.setFontItalic(true);
    QTextCharFormat small;
    small.setFontPointSize(8);

    const auto paragraph = [&](const QTextBlockFormat &format) {
        if (cursor.position() > 0) {
            cursor.insertBlock(format, QTextCharFormat());
        } else {
            cursor.setBlockFormat(format);
        }
    };
    QTextBlockFormat plain;
    paragraph(plain);
    cursor.insertText(u"Заголовок "_s, serif);
    cursor.insertText(words + words, QTextCharFormat());

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(12);
    centred.setBottomMargin(7.5);
    paragraph(centred);
    cursor.insertText(words, marked);
    QTextImageFormat picture;
    picture.setName(u"board.png"_s);
    cursor.insertImage(picture);
    cursor.insertText(words, small);

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(40);
    right.setRightMargin(25);
    right.setTopMargin(4);
    right.setBottomMargin(9); // which the paragraph after the next gets once they are joined
    paragraph(right);
    cursor.insertText(words + words, QTextCharFormat());

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setIndent(2);
    justified.setTextIndent(30);
    justified.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    paragraph(justified);
    cursor.insertText(words + words + words, QTextCharFormat());

    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(120, QTextOption::LeftTab),
                          QTextOption::Tab(300, QTextOption::RightTab)});
    tabs.setLineHeight(30, QTextBlockFormat::FixedHeight);
    tabs.setBackground(QColor(0xe0, 0xf0, 0xff));
    paragraph(tabs);
    cursor.insertText(u"один\tдва\tтри\nчетыре\tпять"_s, QTextCharFormat());

    QTextBlockFormat tall;
    tall.setLineHeight(40, QTextBlockFormat::MinimumHeight);
    tall.setTextIndent(-15);
    tall.setLeftMargin(30);
    paragraph(tall);
    cursor.insertText(words, small);
    cursor.insertText(words, serif);

    QTextBlockFormat apart;
    apart.setLineHeight(6, QTextBlockFormat::LineDistanceHeight);
    apart.setTopMargin(20);
    paragraph(apart);
    cursor.insertText(words + words, QTextCharFormat());

    QTextBlockFormat rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    rightToLeft.setLeftMargin(10);
    rightToLeft.setIndent(1);
    paragraph(rightToLeft);
    cursor.insertText(u"سلام عليكم "_s.repeated(12), QTextCharFormat());

    paragraph(plain);
    paragraph(plain); // an empty paragraph, then the last one
    cursor.insertText(words, marked);
}

// A text area of the editor's size showing the document, laid out by Qt or by ours.
struct Shown
{
    explicit Shown(bool ours)
    {
        area.resize(620, 900);
        // A scroll bar that comes and goes would lay everything out anew at each edit.
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setFont(QFont(u"Verdana"_s, 12));
        document.setDefaultFont(area.font());
        fillMixed(document);
        if (ours) {
            document.setDocumentLayout(new editor::LazyDocumentLayout(&document));
        }
        area.setDocument(&document);
        area.show();
        QApplication::processEvents();
        if (auto *lazy = qobject_cast<editor::LazyDocumentLayout *>(layout())) {
            lazy->layOutAll();
        } else {
            layout()->documentSize(); // lays out all
        }
        QApplication::processEvents();
    }

    QAbstractTextDocumentLayout *layout() const { return document.documentLayout(); }
    QImage painted()
    {
        area.viewport()->repaint();
        return area.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void select(int from, int to)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
    }

    QTextDocument document;
    QTextEdit area;
};

TEST(LongTextLayout, DrawsATextAsQtsLayoutDoes)
{
    Shown qt(false);
    Shown ours(true);
    ASSERT_TRUE(qobject_cast<editor::LazyDocumentLayout *>(ours.layout()));
    ASSERT_FALSE(qobject_cast<editor::LazyDocumentLayout *>(qt.layout()));

    EXPECT_EQ(ours.layout()->documentSize(), qt.layout()->documentSize());
    EXPECT_EQ(ours.layout()->frameBoundingRect(ours.document.rootFrame()),
              qt.layout()->frameBoundingRect(qt.document.rootFrame()));
    for (QTextBlock a = qt.document.begin(), b = ours.document.begin(); a.isValid();
         a = a.next(), b = b.next()) {
        SCOPED_TRACE(a.blockNumber());
        EXPECT_EQ(ours.layout()->blockBoundingRect(b), qt.layout()->blockBoundingRect(a));
        ASSERT_EQ(b.layout()->lineCount(), a.layout()->lineCount());
        for (int i = 0; i < a.layout()->lineCount(); ++i) {
            EXPECT_EQ(b.layout()->lineAt(i).textStart(), a.layout()->lineAt(i).textStart());
            EXPECT_EQ(b.layout()->lineAt(i).rect(), a.layout()->lineAt(i).rect());
        }
    }
    EXPECT_EQ(ours.painted(), qt.painted()) << "the text, its colours and the picture";

    // A selection across paragraphs, the picture among them, and find highlights.
    const int from = qt.document.findBlockByNumber(1).position() + 20;
    const int to = qt.document.findBlockByNumber(4).position() + 5;
    qt.select(from, to);
    ours.select(from, to);
    EXPECT_EQ(ours.painted(), qt.painted()) << "the selection";
    for (Shown *shown : {&qt, &ours}) {
        QList<QTextEdit::ExtraSelection> found;
        QTextCharFormat highlight;
        highlight.setBackground(editor::findHighlight);
        for (const int at : {40, from + 60, to + 30}) {
            QTextCursor match(&shown->document);
            match.setPosition(at);
            match.setPosition(at + 6, QTextCursor::KeepAnchor);
            found.append({match, highlight});
        }
        shown->area.setExtraSelections(found);
    }
    EXPECT_EQ(ours.painted(), qt.painted()) << "the find highlights";

    // Edits, a format change, paragraphs joined and split, and a narrower area.
    for (Shown *shown : {&qt, &ours}) {
        shown->area.setExtraSelections({});
        QTextCursor cursor(&shown->document);
        cursor.setPosition(shown->document.findBlockByNumber(2).position() + 10);
        cursor.insertText(u" вставка, которая переносит строки дальше"_s);
        cursor.setPosition(shown->document.findBlockByNumber(3).position() - 1);
        cursor.deleteChar(); // joins the third paragraph and the fourth
        cursor.setPosition(shown->document.findBlockByNumber(5).position() + 3);
        QTextBlockFormat spaced; // moves the paragraph after it
        spaced.setBottomMargin(30);
        cursor.insertBlock(spaced);
        cursor.setPosition(shown->document.findBlockByNumber(0).position() + 5);
        cursor.setPosition(shown->document.findBlockByNumber(1).position() + 30,
                           QTextCursor::KeepAnchor);
        QTextCharFormat larger;
        larger.setFontPointSize(20);
        cursor.mergeCharFormat(larger);
        QApplication::processEvents();
    }
    EXPECT_EQ(ours.layout()->documentSize(), qt.layout()->documentSize());
    EXPECT_EQ(ours.painted(), qt.painted()) << "after the edits";
    for (Shown *shown : {&qt, &ours}) {
        shown->area.resize(430, 900);
        QApplication::processEvents();
    }
    EXPECT_EQ(ours.painted(), qt.painted()) << "narrower";
    qt.layout()->documentSize();
    static_cast<editor::LazyDocumentLayout *>(ours.layout())->layOutAll();
    EXPECT_EQ(ours.layout()->documentSize(), qt.layout()->documentSize()) << "narrower";

    // Clicks land where Qt's layout puts them, between and beside the lines too.
    for (const QPointF at : {QPointF(2, 2), QPointF(300, 40), QPointF(100, 123.5),
                             QPointF(610, 300), QPointF(50, 480), QPointF(400, 5000)}) {
        SCOPED_TRACE(at.y());
        EXPECT_EQ(ours.layout()->hitTest(at, Qt::FuzzyHit), qt.layout()->hitTest(at, Qt::FuzzyHit));
        EXPECT_EQ(ours.layout()->hitTest(at, Qt::ExactHit), qt.layout()->hitTest(at, Qt::ExactHit));
    }
}

// Edits of every kind in a random order, the same in both layouts: typing, paragraphs split
// and joined, ranges of paragraphs cut out and pasted back, formats changed, undone and redone;
// between the edits, only what is in view is painted. Once all is laid out, every paragraph is
// where Qt's layout puts it.
TEST(LongTextLayout, KeepsTrackOfEveryEdit)
{
    Shown qt(false);
    Shown ours(true);
    std::mt19937 random(20261220);
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const int kind = int(random() % 8);
        const int length = qt.document.characterCount() - 1;
        const int at = int(random() % quint32(length + 1));
        const int span = qMin(length - at, int(random() % 400));
        const int scroll = int(random() % 2000);
        for (Shown *shown : {&qt, &ours}) {
            QTextCursor cursor(&shown->document);
            cursor.setPosition(at);
            cursor.setPosition(at + span, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            QTextBlockFormat paragraph;
            switch (kind) {
            case 0:
                cursor.insertText(u"слово за словом "_s.repeated(1 + step % 5));
                break;
            case 1:
                cursor.insertText(u"строка\nещё одна\nи третья"_s);
                break;
            case 2:
                if (step % 2) {
                    cursor.removeSelectedText();
                } else {
                    // Joins the paragraph with the next one, whose margins it no longer has.
                    cursor.clearSelection();
                    cursor.movePosition(QTextCursor::EndOfBlock);
                    cursor.deleteChar();
                }
                break;
            case 3:
                format.setFontPointSize(6 + step % 20);
                cursor.mergeCharFormat(format);
                break;
            case 4:
                paragraph.setTopMargin(step % 13);
                paragraph.setBottomMargin(step % 7);
                paragraph.setAlignment(step % 2 ? Qt::AlignRight : Qt::AlignHCenter);
                cursor.mergeBlockFormat(paragraph);
                break;
            case 5:
                shown->document.undo();
                break;
            case 6:
                shown->document.redo();
                break;
            default:
                cursor.insertBlock();
                break;
            }
            shown->area.verticalScrollBar()->setValue(scroll);
            shown->area.viewport()->repaint();
        }
    }
    ASSERT_EQ(ours.document.toPlainText(), qt.document.toPlainText());
    static_cast<editor::LazyDocumentLayout *>(ours.layout())->layOutAll();
    EXPECT_EQ(ours.layout()->documentSize(), qt.layout()->documentSize());
    for (QTextBlock a = qt.document.begin(), b = ours.document.begin(); a.isValid();
         a = a.next(), b = b.next()) {
        ASSERT_EQ(ours.layout()->blockBoundingRect(b), qt.layout()->blockBoundingRect(a))
            << "paragraph " << a.blockNumber();
    }
    ours.area.verticalScrollBar()->setValue(0);
    qt.area.verticalScrollBar()->setValue(0);
    EXPECT_EQ(ours.painted(), qt.painted());
}

// A long letter as another program writes it: a picture, then paragraphs in two fonts, left,
// centred and right, some bold and large, some larger than their paragraph mark (which is what
// a paragraph's height is first estimated by); long enough to get the layout of long texts.
QByteArray longLetter()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    checkerboard().save(&buffer, "PNG");
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                     "\\f0\\fs24\n{\\pict\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450 "
        + png.toHex() + "}\\par\n";
    const char *alignments[] = {"\\ql", "\\qc", "\\qr"};
    for (int i = 0; i < 12000; ++i) {
        rtf += "\\pard" + QByteArray(alignments[i % 3]) + (i % 7 == 0 ? "\\li720" : "")
            + (i % 5 == 0 ? "\\f1\\b\\fs36 " : "\\f0\\b0\\fs24 ")
            + (i % 4 == 1 ? "\\fs48 " : "")              // large text, its paragraph mark small
            + "\\'f1\\'f2\\'f0\\'ee\\'ea\\'e0 "          // строка
            + QByteArray::number(i) + " \\'ec\\'e8\\'f0" // мир
            + (i % 4 == 1 ? "\\fs16" : "") + "\\par\n";
    }
    return rtf + "}";
}

class LongTextInTheWindow : public EditorWindow
{
protected:
    void openLongLetter()
    {
        const QString file = path(u"письмо.rtf"_s);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(longLetter());
        out.close();
        ts.dialogs.chooseFile(file);
        trigger(u"окрытьToolStripMenuItem"_s);
        ASSERT_TRUE(testing_support::showActive(window.get()));
        QApplication::processEvents(); // the first paint
        ASSERT_GT(document().characterCount(), editor::RichTextArea::longText);
        ASSERT_NE(lazy(), nullptr) << "a long text gets the layout of long texts";
        ASSERT_FALSE(lazy()->isComplete()) << "right after opening, most is not laid out yet";
        area().setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &area());
    }
    editor::LazyDocumentLayout *lazy() const
    {
        return qobject_cast<editor::LazyDocumentLayout *>(document().documentLayout());
    }
    QImage painted() const
    {
        area().viewport()->repaint();
        return area().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The viewport as the screen shows it, without painting it anew.
    // What the screen settles on. The grab reads the window's backing store as it stands, and a
    // scroll that lands inside one pass of the event loop leaves the repaint of what it uncovered
    // to a later pass: under load a single grab came between the two.
    QImage onScreen() const
    {
        QImage shown = grabbed();
        for (int pass = 0; pass < 50; ++pass) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QImage again = grabbed();
            if (again == shown) {
                break;
            }
            shown = std::move(again);
        }
        return shown;
    }
    QImage grabbed() const
    {
        QApplication::processEvents();
        const QPoint at = area().viewport()->mapTo(window.get(), QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), area().viewport()->width(),
                         area().viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Pixels of the colour within the rectangle of the viewport.
    static int pixelsOf(const QImage &image, const QRect &rect, const QColor &colour)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                count += image.valid(x, y) && image.pixelColor(x, y) == colour;
            }
        }
        return count;
    }
    QRect rectOf(int from, int to) const
    {
        QTextCursor cursor(&document());
        cursor.setPosition(from);
        const QRect start = area().cursorRect(cursor);
        cursor.setPosition(to);
        return start.united(area().cursorRect(cursor));
    }
    void finishLayout() const
    {
        for (int i = 0; i < 10000 && !lazy()->isComplete(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(lazy()->isComplete());
        QApplication::processEvents();
    }
};

TEST_F(LongTextInTheWindow, CtrlEndAndALetterTypeAtTheEndInViewBeforeTheTextIsLaidOut)
{
    openLongLetter();
    QWidget *focused = QApplication::focusWidget();
    testing_support::pressKey(focused, Qt::Key_End, Qt::ControlModifier);
    testing_support::typeText(focused, u"ж"_s);
    QApplication::processEvents();

    EXPECT_EQ(document().lastBlock().text(), u"строка 11999 мирж"_s);
    EXPECT_EQ(area().textCursor().position(), document().characterCount() - 1);
    const QRect caret = area().cursorRect();
    EXPECT_TRUE(area().viewport()->rect().contains(caret)) << "the caret is in view";
    EXPECT_FALSE(lazy()->isComplete()) << "the end came before the text above it was laid out";
    const QRect letter(caret.left() - 12, caret.top(), 12, caret.height());
    EXPECT_GT(pixelsOf(painted(), letter, area().palette().color(QPalette::Text)), 0)
        << "the letter is painted left of the caret";

    // The rest is laid out while idle; what is in view stays where it is on screen, and the
    // scroll range is the real height of the text.
    const int shownFirst = area().cursorForPosition({5, 5}).position();
    const QImage before = onScreen();
    finishLayout();
    EXPECT_EQ(area().cursorRect(), caret) << "the caret stays where it was on screen";
    EXPECT_EQ(onScreen(), before) << "the screen shows what it showed";
    EXPECT_EQ(area().cursorForPosition({5, 5}).position(), shownFirst);
    EXPECT_EQ(area().verticalScrollBar()->maximum(),
              qRound(document().documentLayout()->documentSize().height())
                  - area().viewport()->height());

    testing_support::pressKey(focused, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(document().lastBlock().text(), u"строка 11999 мир"_s) << "undo";
}

TEST_F(LongTextInTheWindow, AClickLandsOnTheCharacterUnderTheMouse)
{
    openLongLetter();
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    // Near the end (laid out) before the rest of the text is, and again once it is.
    for (const bool laidOut : {false, true}) {
        SCOPED_TRACE(laidOut);
        if (laidOut) {
            finishLayout();
        }
        const QTextBlock block = document().lastBlock().previous().previous();
        const int target = block.position() + 4;
        const QRect rect = rectOf(target, target + 1);
        ASSERT_TRUE(area().viewport()->rect().contains(rect));
        QTest::mouseClick(area().viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(area().textCursor().position(), target);
        EXPECT_EQ(area().textCursor().block().text(), block.text());
    }
}

TEST_F(LongTextInTheWindow, FindHighlightsShowRightAfterOpening)
{
    openLongLetter();
    window->findChild<QLineEdit *>(u"textBox1"_s)->setText(u"11998"_s);
    click(u"button1"_s);
    QApplication::processEvents();
    EXPECT_FALSE(lazy()->isComplete());
    const int match = document().lastBlock().previous().position() + 7;
    ASSERT_EQ(document().lastBlock().previous().text().mid(7, 5), u"11998"_s);
    area().setTextCursor(QTextCursor(&document())); // the selection no longer covers the match
    area().ensureCursorVisible();
    QTextCursor end(&document());
    end.movePosition(QTextCursor::End);
    area().setTextCursor(end);
    QApplication::processEvents();
    const QRect rect = rectOf(match, match + 5);
    ASSERT_TRUE(area().viewport()->rect().contains(rect));
    EXPECT_GT(pixelsOf(painted(), rect, editor::findHighlight), rect.width() * rect.height() / 4);
}

// Photos as a camera makes them, shown small: each one decoded is 3 MB, all of them together
// twice as much as the layout keeps decoded at once.
TEST_F(LongTextInTheWindow, ScrollingPastManyPhotosKeepsOnlyTheLastDrawnDecoded)
{
    constexpr int photos = 44;
    const QSize pixels(1024, 768);
    const auto colourOf = [](int i) {
        return QColor::fromHsv(i * 8, 255, 200).toRgb();
    };
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\n";
    for (int i = 0; i < photos; ++i) {
        QImage photo(pixels, QImage::Format_RGB32);
        photo.fill(colourOf(i));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        rtf += "{\\pict\\pngblip\\picw1024\\pich768\\picwgoal2400\\pichgoal1800 " + png.toHex()
            + "}\\par\n";
        for (int line = 0; line < 30; ++line) {
            rtf += "Photo " + QByteArray::number(i) + ", line " + QByteArray::number(line)
                + ": a long walk along the shore and back again before the rain came.\\par\n";
        }
    }
    rtf += "}";
    ASSERT_GT(qsizetype(photos) * pixels.width() * pixels.height() * 4,
              2 * editor::LazyDocumentLayout::picturesHeldAtMost);
    const QString file = path(u"фото.rtf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(rtf);
    out.close();
    ts.dialogs.chooseFile(file);
    trigger(u"окрытьToolStripMenuItem"_s);
    ASSERT_TRUE(testing_support::showActive(window.get()));
    QApplication::processEvents();
    ASSERT_GT(document().characterCount(), editor::RichTextArea::longText);
    ASSERT_NE(lazy(), nullptr);

    const QString first = u"rtf-picture-1.png"_s;
    const auto firstPhotoShows = [&] {
        QTextCursor at(&document());
        at.setPosition(document().begin().position());
        // The photo is 160 × 120 from the top left of its line.
        const QRect rect(area().cursorRect(at).topLeft() + QPoint(5, 5), QSize(150, 110));
        return pixelsOf(painted(), rect, colourOf(0)) > rect.width() * rect.height() * 9 / 10;
    };
    ASSERT_TRUE(firstPhotoShows());
    EXPECT_TRUE(lazy()->holdsPicture(first));

    QScrollBar *bar = area().verticalScrollBar();
    qsizetype most = 0;
    for (int step = 0; step < 10000 && bar->value() < bar->maximum(); ++step) {
        bar->setValue(bar->value() + area().viewport()->height() / 2);
        QApplication::processEvents();
        painted();
        most = std::max(most, lazy()->picturesHeld());
        ASSERT_LE(lazy()->picturesHeld(), editor::LazyDocumentLayout::picturesHeldAtMost)
            << "at " << bar->value() << " of " << bar->maximum();
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(most, editor::LazyDocumentLayout::picturesHeldAtMost / 2);
    EXPECT_TRUE(lazy()->holdsPicture(u"rtf-picture-%1.png"_s.arg(photos)));
    EXPECT_FALSE(lazy()->holdsPicture(first)) << "the first photo went to make room";

    bar->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(firstPhotoShows()) << "decoded again when it came back into view";
    EXPECT_TRUE(lazy()->holdsPicture(first));
}

TEST_F(LongTextInTheWindow, ATableKeepsQtsLayoutAndAPastedOneGetsItBack)
{
    // A long document that holds a table from the start.
    const QString file = path(u"таблица.rtf"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray rtf = longLetter();
    rtf.insert(rtf.lastIndexOf('}'), "\\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row\n");
    out.write(rtf);
    out.close();
    ts.dialogs.chooseFile(file);
    trigger(u"окрытьToolStripMenuItem"_s);
    QApplication::processEvents();
    ASSERT_FALSE(document().rootFrame()->childFrames().isEmpty());
    EXPECT_EQ(lazy(), nullptr);

    openLongLetter();
    auto data = std::make_unique<QMimeData>();
    data->setHtml(u"<table border=1><tr><td>один</td><td>два</td></tr></table>"_s);
    ts.clipboard.setMimeData(data.release());
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(document().rootFrame()->childFrames().isEmpty());
    EXPECT_EQ(lazy(), nullptr) << "Qt's layout lays the table out";
    EXPECT_GT(document().documentLayout()->documentSize().height(), 1000);
    EXPECT_TRUE(document().toPlainText().contains(u"один"_s));
}

} // namespace
} // namespace editor_tests
