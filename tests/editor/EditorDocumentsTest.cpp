// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor's files and questions through the real window: open and save round trips of
// formatted Cyrillic text and pictures whatever the file's name, a file that is no RTF, the
// closing question, the two returns to the main menu and Ctrl+S.

#include "tests/editor/EditorFixture.h"

#include "editor/RichTextArea.h"

#include "tests/support/Keyboard.h"
#include "tests/support/SmallDisk.h"

#include "toolkit/Application.h"
#include "toolkit/Clipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QGlyphRun>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

using namespace Qt::StringLiterals;
using toolkit::Answer;
using toolkit::ShownDialog;

namespace editor_tests {
namespace {

// Tests run the editor's real form against scripted dialogs: a test queues the answers, triggers a
// menu action by its object name or closes the window, then checks the document, the bytes on disk
// and the transcript of dialogs shown. Answers are queued before the action that uses them, in the
// order the dialogs will ask. The sample writer and its checker form a pair, so the text of one
// and the cursor positions of the other change together. Opening a file replaces the document
// object, so state is read afresh after it. The full-disk tests add a small disk holding a letter
// saved beforehand.
const QString saveFilter = u"Файлы PDF(*.pdf)|*.pdf|Текстовые файлы(*.txt)|*.txt|Word файлы(*.doc)|"
                           u"*.doc|RTF файлы(*.rtf)|*.rtf|Все файлы(*.*)|*.*"_s;
// Not the same string as the saving one: there is a space after the first *.txt and another before
// the last title. The comparison is exact, so the two constants cannot be merged.
const QString openFilter
    = u"Файлы PDF(*.pdf)|*.pdf|Текстовые файлы(*.txt)|*.txt |Word файлы(*.doc)|"
      u"*.doc|RTF файлы(*.rtf)|*.rtf| Все файлы(*.*)|*.*"_s;

// A file that cannot be opened gives the same empty array as an empty file, so callers check for
// the RTF header or for known bytes rather than for success.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was accepted. The file is closed as the function returns, so the
// editor can open it straight afterwards.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The helpers call document() each time they run instead of keeping a pointer, because a
// successful open() destroys the document that was shown before it.
class EditorDocuments : public EditorWindow
{
protected:
    // Two paragraphs: bold dark-red 16 pt Times New Roman and plain text, then a centred one in
    // italics on yellow.
    void writeSample() const
    {
        // Cleared before the cursor is made, so the sample starts at position 0. The fixed
        // positions in expectSample count from there.
        area().clear();
        QTextCursor cursor(&document());
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        strong.setForeground(QColor(0xc0, 0x00, 0x00));
        strong.setFontFamilies({u"Times New Roman"_s});
        strong.setFontPointSize(16);
        cursor.insertText(u"Жирный красный"_s, strong);
        // The empty format is given explicitly; without it the cursor would go on in the bold red
        // of the text just inserted.
        cursor.insertText(u" обычный"_s, QTextCharFormat());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // The block format applies to the new paragraph only, so the first one keeps its
        // alignment. The empty character format again stops the earlier one from carrying over.
        cursor.insertBlock(centred, QTextCharFormat());
        QTextCharFormat marked;
        marked.setFontItalic(true);
        marked.setBackground(QColor(Qt::yellow));
        cursor.insertText(u"Курсив на жёлтом"_s, marked);
    }

    void expectSample(const QTextDocument &doc) const
    {
        EXPECT_EQ(doc.toPlainText(),
                  u"Жирный красный обычный\n"
                  u"Курсив на жёлтом"_s);
        // The cast is there because QTextCursor takes a non-const document; the cursor here only
        // moves and reads.
        QTextCursor cursor(const_cast<QTextDocument *>(&doc));
        // charFormat() describes the character before the cursor, so 3 reads the third letter of
        // the bold run, which covers characters 0 to 13.
        cursor.setPosition(3);
        const QTextCharFormat strong = cursor.charFormat();
        EXPECT_EQ(strong.fontWeight(), QFont::Bold);
        EXPECT_EQ(strong.foreground().color(), QColor(0xc0, 0x00, 0x00));
        EXPECT_EQ(strong.fontFamilies().toStringList().value(0), u"Times New Roman"_s);
        EXPECT_DOUBLE_EQ(strong.fontPointSize(), 16);
        // Position 18 reads character 17, inside the plain run that starts at 14.
        cursor.setPosition(18);
        EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
        const QTextBlock second = doc.findBlockByNumber(1);
        // Alignment flags may also carry vertical bits, so only the horizontal part is compared.
        EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // The first paragraph has 22 characters and a separator, so the second starts at 23 and
        // this reads its second letter. Taking the position from the block keeps it right if the
        // first paragraph changes.
        cursor.setPosition(second.position() + 2);
        EXPECT_TRUE(cursor.charFormat().fontItalic());
        EXPECT_EQ(cursor.charFormat().background().color(), QColor(Qt::yellow));
    }

    // The choice is queued first because the dialog asks for it while the action is still running.
    void saveAs(const QString &file)
    {
        ts.dialogs.chooseFile(file);
        trigger(u"сохранитьToolStripMenuItem"_s);
    }

    // Queues one choice only. A file that fails to open makes the dialog ask again, so the tests
    // of failure queue a cancel as well and do not use this helper.
    void open(const QString &file)
    {
        ts.dialogs.chooseFile(file);
        trigger(u"окрытьToolStripMenuItem"_s);
    }

    // QWidget::close() returns false when the form refuses the close event, which is how the tests
    // see that the closing question kept the window.
    bool closeWindow() const { return window->close(); }

    // A drag from another program that ends over the text area.
    void drop(const QMimeData &data, QPointF at) const
    {
        // No real drag is under way, so both events are sent by hand in the order a drag would
        // deliver them. They go to the viewport, where a scroll area receives its mouse and drag
        // events.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area().viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area().viewport(), &drop);
    }

    // The index counts file dialogs too: when a question is followed by a save dialog, the
    // question is 0 and the file request is 1. The reference points into the transcript, so do not
    // keep it past clearTranscript().
    const toolkit::Message &messageAt(size_t index) const
    {
        return ts.dialogs.transcript().at(index).message;
    }
};

// The parameter is a file suffix with its dot; the whole save and open sequence runs once for
// each.
class RoundTrip : public EditorDocuments, public testing::WithParamInterface<const char *>
{ };

TEST_P(RoundTrip, SavesRtfWhateverTheNameAndOpensItWithItsFormatting)
{
    const QString file = path(u"письмо"_s + QString::fromLatin1(GetParam()));
    writeSample();
    saveAs(file);
    // The header shows that RTF is written even under .txt or .pdf. A file that was never created
    // reads as empty and fails here too.
    EXPECT_TRUE(contentsOf(file).startsWith("{\\rtf1"));
    EXPECT_TRUE(document().isModified()) << "Сохранить leaves the modified mark";

    // Other text is put in before opening, so the check below cannot pass on what writeSample left
    // in the area.
    area().setPlainText(u"другой текст"_s);
    open(file);
    expectSample(document());
    EXPECT_FALSE(document().isModified());
    EXPECT_FALSE(document().isUndoAvailable());
    EXPECT_TRUE(ts.dialogs.plainMessages().isEmpty())
        << ts.dialogs.plainMessages().join(u'|').toStdString();
}

// Test names may hold only letters, digits and underscores, so the dot is skipped: ".txt" gives
// the name "txt".
INSTANTIATE_TEST_SUITE_P(Names, RoundTrip, testing::Values(".txt", ".doc", ".pdf", ".rtf"),
                         [](const auto &info) { return std::string(info.param + 1); });

TEST_F(EditorDocuments, DialogsGetTheirFiltersIndexAndProposedNames)
{
    saveAs(path(u"a.rtf"_s));
    ts.dialogs.cancelFile();
    trigger(u"окрытьToolStripMenuItem"_s);

    const auto &shown = ts.dialogs.transcript();
    // The lines below index the transcript, so a wrong count has to stop the test here.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, ShownDialog::SaveFile);
    EXPECT_EQ(shown[0].file.filter, saveFilter);
    // The filter has five pairs of title and pattern, so 5, counted from one, is the last of them,
    // *.*.
    EXPECT_EQ(shown[0].file.filterIndex, 5);
    // The transcript holds what the editor asked for, not what was chosen, so the a.rtf queued
    // above does not appear here.
    EXPECT_EQ(shown[0].file.fileName, QString()) << "empty at first";
    EXPECT_EQ(shown[1].kind, ShownDialog::OpenFile);
    EXPECT_EQ(shown[1].file.filter, openFilter);
    EXPECT_EQ(shown[1].file.filterIndex, 5);
    EXPECT_TRUE(shown[1].file.restoreDirectory);
    EXPECT_EQ(shown[1].file.fileName, u"openFileDialog1"_s);
    EXPECT_TRUE(shown[1].file.multiSelect) << "several files may be selected";
    EXPECT_FALSE(shown[0].file.multiSelect);
}

TEST_F(EditorDocuments, AFileThatIsNoRtfLeavesTheDocumentAndSaysWhy)
{
    const QString file = path(u"заметка.txt"_s);
    ASSERT_TRUE(writeFile(file, u"Просто текст, не RTF"_s.toUtf8()));
    writeSample();
    // HTML is compared rather than plain text, so a lost format is noticed as well as a lost
    // letter.
    const QString before = document().toHtml();

    ts.dialogs.chooseFile(file).cancelFile(); // the dialog stays open for another choice
    trigger(u"окрытьToolStripMenuItem"_s);

    ASSERT_EQ(ts.dialogs.plainMessages().size(), 1);
    EXPECT_FALSE(ts.dialogs.plainMessages()[0].isEmpty());
    EXPECT_EQ(document().toHtml(), before);
    // The mark must outlive a failed open: a document without it closes with no question, and the
    // sample would be lost.
    EXPECT_TRUE(document().isModified());
}

// A long list: 20 000 short paragraphs, far more than the area shows.
QByteArray longList()
{
    // The \'xx escapes below are bytes of code page 1251, declared here. \fs counts half points,
    // so 24 is 12 pt.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\n";
    for (int i = 0; i < 20000; ++i) {
        // Each paragraph is the same word and its number, read back by the tests as "строка 0" up
        // to "строка 19999".
        rtf += "\\'f1\\'f2\\'f0\\'ee\\'ea\\'e0 " + QByteArray::number(i) + "\\par\n";
    }
    return rtf + "}";
}

TEST_F(EditorDocuments, OpeningShowsADocumentBuiltApartAndLaysOutOnlyWhatIsInView)
{
    const QString file = path(u"список.rtf"_s);
    ASSERT_TRUE(writeFile(file, longList()));
    // QPointer turns null when its object is destroyed, so the old document can be checked later
    // without touching freed memory.
    const QPointer<QTextDocument> before = &document();
    // The font, wrap mode and margin belong to the document, not to the area, so they are noted
    // now and must be carried over to the new one.
    const QFont font = document().defaultFont();
    const QTextOption::WrapMode wrap = document().defaultTextOption().wrapMode();
    const qreal margin = document().documentMargin();
    // Typing first gives the old document a modified mark and an undo step, neither of which may
    // show up after the open.
    type(u"прежний текст"_s);

    open(file);
    QApplication::processEvents(); // the first paint

    EXPECT_TRUE(before.isNull()) << "the document shown before is gone";
    // The file has 20000 \par marks, and the last one must not add an empty paragraph at the end.
    ASSERT_EQ(document().blockCount(), 20000);
    EXPECT_EQ(document().findBlockByNumber(19999).text(), u"строка 19999"_s);
    EXPECT_TRUE(document().firstBlock().layout()->lineCount() > 0) << "what is in view is laid out";
    // A block's layout has no lines until it has been laid out, so zero shows that the work has
    // not reached the end of the text.
    EXPECT_EQ(document().lastBlock().layout()->lineCount(), 0)
        << "the end of the text is laid out later, not while the document opens";
    QFont longTextFont = font; // a long text is drawn without kerning, see below
    // The flag is added to the strategy the font already has, so nothing else about the font may
    // differ.
    longTextFont.setStyleStrategy(
        QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    EXPECT_EQ(document().defaultFont(), longTextFont);
    EXPECT_EQ(document().defaultTextOption().wrapMode(), wrap);
    EXPECT_EQ(document().documentMargin(), margin);
    EXPECT_FALSE(document().isModified());
    EXPECT_FALSE(document().isUndoAvailable());

    // The area works on the document it shows: typing, undo and the modified mark.
    area().setFocus();
    testing_support::typeText(&area(), u"Новая "_s);
    // The caret stands at the start after opening, so the typed word lands before the first line.
    EXPECT_TRUE(document().firstBlock().text().startsWith(u"Новая строка 0"_s));
    EXPECT_TRUE(document().isModified());
    // One undo takes back the whole typed run, since consecutive letters merge into a single step.
    trigger(u"отменитьToolStripMenuItem"_s);
    EXPECT_EQ(document().firstBlock().text(), u"строка 0"_s);
}

TEST_F(EditorDocuments, CtrlEndRightAfterOpeningALongTextTypesAtItsEndInView)
{
    const QString file = path(u"список.rtf"_s);
    ASSERT_TRUE(writeFile(file, longList()));
    open(file);
    QApplication::processEvents(); // the first paint
    // Without this the test would prove nothing: Ctrl+End has to meet text whose end has no layout
    // yet.
    ASSERT_EQ(document().lastBlock().layout()->lineCount(), 0) << "the end is not laid out yet";

    ASSERT_TRUE(testing_support::showActive(window.get()));
    area().setFocus();
    // The keys go to whatever widget has the focus, as from a real keyboard, and the assertion
    // makes sure that it is the text area.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, &area());
    testing_support::pressKey(focused, Qt::Key_End, Qt::ControlModifier);
    testing_support::typeText(focused, u"ж"_s);
    QApplication::processEvents();

    EXPECT_EQ(document().lastBlock().text(), u"строка 19999ж"_s);
    // characterCount() includes the final paragraph separator, so the last place a caret can stand
    // is one less.
    EXPECT_EQ(area().textCursor().position(), document().characterCount() - 1);
    EXPECT_TRUE(area().viewport()->rect().contains(area().cursorRect()))
        << "the caret after the typed letter is in view";
    EXPECT_EQ(document().findBlockByNumber(19998).text(), u"строка 19998"_s);
}

// A paragraph in Latin letters with kerning pairs, then one in Arabic, which cannot be read
// without shaping; then enough lines to make the text long.
QByteArray kernedAndArabic(int lines)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Verdana;}}\\f0\\fs24\n"
                     "AVAWAY To Ty\\par\n\\u1587?\\u1604?\\u1575?\\u1605? \\u1593?\\u1604?\\u1610?"
                     "\\u1603?\\u1605?\\par\n";
    for (int i = 0; i < lines; ++i) {
        rtf += "\\'f1\\'f2\\'f0\\'ee\\'ea\\'e0 " + QByteArray::number(i) + "\\par\n";
    }
    return rtf + "}";
}

TEST_F(EditorDocuments, ALongTextIsDrawnWithoutKerningAndKeepsTheShapingItsScriptNeeds)
{
    struct Drawn
    {
        qreal latinWidth = 0;
        QList<quint32> arabicGlyphs;
    };
    // Writes, opens and measures one document. It returns copied numbers, because the next open
    // destroys the blocks and layouts they came from.
    const auto openAndLook = [this](const QString &name, int lines) {
        const QString file = path(name);
        EXPECT_TRUE(writeFile(file, kernedAndArabic(lines)));
        open(file);
        Drawn drawn;
        const QTextBlock latin = document().firstBlock();
        // Laid out as a paint would, whether or not the window has been exposed yet.
        document().documentLayout()->blockBoundingRect(latin.next());
        // lineAt(0) needs a finished layout; asking for the rectangle of the paragraph below has
        // made sure of it.
        drawn.latinWidth = latin.layout()->lineAt(0).naturalTextWidth();
        // One paragraph may be split into several glyph runs, so their indexes are gathered into
        // one list for comparison.
        for (const QGlyphRun &run : latin.next().layout()->glyphRuns()) {
            drawn.arabicGlyphs += run.glyphIndexes();
        }
        return drawn;
    };
    // The long one first: the next document must not inherit its way of drawing.
    const Drawn inLong = openAndLook(u"длинный.rtf"_s, 20000);
    // Makes sure that the first document really passes the limit; otherwise two short texts would
    // be compared.
    ASSERT_GT(document().characterCount(), editor::RichTextArea::longText);
    const Drawn inShort = openAndLook(u"короткий.rtf"_s, 10);

    EXPECT_LT(inShort.latinWidth, inLong.latinWidth) << "a short letter keeps its kerning";
    // The lower bound shows that only the spacing differs: for a long-text width of 100 the kerned
    // line must lie between 80 and 100.
    EXPECT_GT(inShort.latinWidth, inLong.latinWidth * 0.8);
    EXPECT_EQ(inLong.arabicGlyphs, inShort.arabicGlyphs)
        << "Arabic letters take their joined forms in a long text too";
    // The Arabic line has ten characters, nine letters and a space. One glyph for each would give
    // ten, so fewer proves that letters were joined.
    EXPECT_LT(inLong.arabicGlyphs.size(), 10) << "lam and alef join into one glyph";
}

TEST_F(EditorDocuments, OpeningAFileThatIsNoRtfKeepsTheDocumentShown)
{
    const QString file = path(u"не rtf.rtf"_s);
    ASSERT_TRUE(writeFile(file, "просто текст"));
    type(u"остаётся"_s);
    // Only the address is used. A successful open changes the document object, so the same address
    // shows that nothing was swapped.
    const QTextDocument *shown = &document();
    ts.dialogs.chooseFile(file).cancelFile();
    trigger(u"окрытьToolStripMenuItem"_s);
    EXPECT_EQ(&document(), shown);
    EXPECT_EQ(document().toPlainText(), u"остаётся"_s);
    EXPECT_TRUE(document().isModified());
}

TEST_F(EditorDocuments, AMissingFileLeavesTheDocumentAndSaysWhy)
{
    setText(u"остаётся"_s);
    ts.dialogs.chooseFile(path(u"нет такого.rtf"_s)).cancelFile();
    trigger(u"окрытьToolStripMenuItem"_s);
    ASSERT_EQ(ts.dialogs.plainMessages().size(), 1);
    // The message must name the file, so a general failure text is not enough.
    EXPECT_TRUE(ts.dialogs.plainMessages()[0].contains(u"нет такого.rtf"_s));
    EXPECT_EQ(document().toPlainText(), u"остаётся"_s);
}

TEST_F(EditorDocuments, SaveIntoAMissingFolderSaysSo)
{
    setText(u"текст"_s);
    saveAs(path(u"нет/такой/папки.rtf"_s));
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
}

TEST_F(EditorDocuments, DroppedPictureFileIsSavedAndRestored)
{
    const QString picturePath = path(u"рисунок.png"_s);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x80, 0xe0));
    // PNG is lossless, which allows the exact colour check at the end.
    ASSERT_TRUE(picture.save(picturePath, "PNG"));
    setText(u"Фото: "_s);

    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(picturePath)});
    // The cursor built here stands at position 0, so this is the first line's height moved 400
    // pixels right, past the short text. A drop there lands at the end of the line.
    const QPointF end = area().cursorRect(QTextCursor(&document())).center() + QPointF(400, 0);
    drop(dragged, end);
    // A picture takes one character in the document, U+FFFC, so the text is six characters and
    // then the picture.
    ASSERT_EQ(document().toPlainText(), u"Фото: "_s + QChar::ObjectReplacementCharacter);

    const QString file = path(u"с рисунком.doc"_s);
    saveAs(file);
    area().clear();
    open(file);

    ASSERT_EQ(document().toPlainText(), u"Фото: "_s + QChar::ObjectReplacementCharacter);
    const QTextCharFormat format = formatAt(6);
    ASSERT_TRUE(format.isImageFormat());
    const QTextImageFormat image = format.toImageFormat();
    EXPECT_NEAR(image.width(), 64, 1);
    EXPECT_NEAR(image.height(), 48, 1);
    const QVariant resource = document().resource(QTextDocument::ImageResource, QUrl(image.name()));
    // A picture resource may be held decoded or as the file's bytes.
    const QImage restored = resource.userType() == QMetaType::QByteArray
        ? QImage::fromData(resource.toByteArray())
        : resource.value<QImage>();
    ASSERT_EQ(restored.size(), QSize(64, 48));
    EXPECT_EQ(restored.pixelColor(10, 10), QColor(0x20, 0x80, 0xe0));
}

// A photo as a camera or a browser gives it: a JPEG file with detail in it, which PNG would make
// many times bigger.
QByteArray photoJpeg()
{
    QImage photo(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            // The three formulas vary from pixel to pixel: at x 10, y 20 they give 130, 200 and
            // 30.
            photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT is used because ASSERT returns without a value and so works only in void functions.
    EXPECT_TRUE(photo.save(&buffer, "JPEG", 85));
    return bytes;
}

// The data of every JPEG picture of an RTF file, in order.
QList<QByteArray> jpegPicturesOf(const QByteArray &rtf)
{
    QList<QByteArray> pictures;
    // Each search starts one character past the last match, so every picture is visited once and
    // in file order.
    for (qsizetype at = rtf.indexOf("\\jpegblip"); at >= 0;
         at = rtf.indexOf("\\jpegblip", at + 1)) {
        // The picture's header ends at the first line break after the keyword, and its hexadecimal
        // data runs to the closing brace. fromHex skips the line breaks inside the data.
        const qsizetype start = rtf.indexOf("\r\n", at) + 2;
        const qsizetype end = rtf.indexOf('}', start);
        pictures.append(QByteArray::fromHex(rtf.mid(start, end - start)));
    }
    return pictures;
}

TEST_F(EditorDocuments, PastedAndDroppedPhotosKeepTheirJpegBytes)
{
    const QByteArray photo = photoJpeg();
    setText(u"Фото: "_s);
    QTextCursor end(&document());
    end.movePosition(QTextCursor::End);
    // The caret goes to the end so that the pasted photo follows the text, and the drop below can
    // be aimed from the caret.
    area().setTextCursor(end);

    // Pasted as the system clipboard offers an image viewer's copy, the file's bytes beside the
    // decoded image, and dropped as a file.
    auto *copied = new QMimeData;
    copied->setImageData(QImage::fromData(photo));
    copied->setData(u"image/jpeg"_s, photo);
    ts.clipboard.setMimeData(copied);
    trigger(u"вставитьToolStripMenuItem"_s);
    const QString photoPath = path(u"фото.jpg"_s);
    ASSERT_TRUE(writeFile(photoPath, photo));
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(photoPath)});
    drop(dragged, area().cursorRect().center() + QPointF(400, 0));
    ASSERT_EQ(document().toPlainText().count(QChar::ObjectReplacementCharacter), 2);

    const QString file = path(u"с фото.rtf"_s);
    saveAs(file);
    const QByteArray saved = contentsOf(file);
    // Encoding a JPEG again would change its bytes, so equality shows that the original data was
    // kept for both ways in.
    EXPECT_EQ(jpegPicturesOf(saved), (QList<QByteArray>{photo, photo}));
    EXPECT_FALSE(saved.contains("\\pngblip"));
    // Two pictures in hexadecimal and a little more, not two decoded bitmaps.
    EXPECT_LT(saved.size(), 2 * 2 * photo.size() + 4096) << "photo " << photo.size();

    // Opened and saved again, the photos are still the same bytes.
    area().clear();
    // The second round starts from the saved file alone, so it shows that opening keeps the JPEG
    // bytes too, not only pasting and dropping.
    open(file);
    const QString again = path(u"снова.rtf"_s);
    saveAs(again);
    EXPECT_EQ(jpegPicturesOf(contentsOf(again)), (QList<QByteArray>{photo, photo}));
}

TEST_F(EditorDocuments, ADroppedFileThatIsNoPictureInsertsNoPicture)
{
    const QString file = path(u"не рисунок.png"_s);
    ASSERT_TRUE(writeFile(file, "not a picture at all"));
    setText(u"текст"_s);
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(file)});
    drop(dragged, QPointF(20, 10));
    // The name ends in .png but the content is text, so the suffix alone must not decide. Whether
    // the drop inserts anything else is left open.
    EXPECT_FALSE(document().toPlainText().contains(QChar::ObjectReplacementCharacter));
}

TEST_F(EditorDocuments, ClosingUnmodifiedAsksNothing)
{
    setText(u"сохранено"_s);
    // The mark is cleared by hand, so the text counts as saved whatever setText did to it.
    document().setModified(false);
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ts.dialogs.transcript().empty());
}

TEST_F(EditorDocuments, ClosingQuestionYesThenCancelledSaveKeepsTheWindowAndEmptiesTheClipboard)
{
    type(u"изменено"_s);
    ts.clipboard.setText(u"в буфере"_s);
    // The order matters: Yes answers the question, then the save dialog that follows is cancelled.
    ts.dialogs.answer(Answer::Yes).cancelFile();

    EXPECT_FALSE(closeWindow());

    EXPECT_TRUE(window->isVisible());
    // The clipboard is emptied even though the window stays open.
    EXPECT_TRUE(ts.clipboard.isEmpty());
    ASSERT_EQ(ts.dialogs.transcript().size(), 2u);
    const toolkit::Message &question = messageAt(0);
    EXPECT_EQ(question.text, u"Сохранить изменения в Текстовом редакторе?"_s);
    EXPECT_EQ(question.caption, u"Внимательно!"_s);
    EXPECT_EQ(question.buttons, toolkit::Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, toolkit::Icon::Exclamation);
    const toolkit::FileRequest &dialog = ts.dialogs.transcript()[1].file;
    EXPECT_EQ(dialog.fileName, u"Текстовый редактор"_s);
    EXPECT_EQ(dialog.filter, QString()) << "Сохранить never set one in this window";
}

TEST_F(EditorDocuments, ClosingQuestionYesSavesClearsTheMarkAndCloses)
{
    writeSample();
    const QString file = path(u"при закрытии.rtf"_s);
    ts.dialogs.answer(Answer::Yes).chooseFile(file);
    EXPECT_TRUE(closeWindow());
    EXPECT_FALSE(document().isModified());

    // A second form reads the file, so the sample can only have come from disk. It is not the
    // fixture's window, so its action and text area are looked up by object name.
    MyForm1 reopened(ts.services);
    ts.dialogs.chooseFile(file);
    reopened.findChild<QAction *>(u"окрытьToolStripMenuItem"_s)->trigger();
    expectSample(*reopened.findChild<QTextEdit *>(u"richTextBox1"_s)->document());
}

TEST_F(EditorDocuments, ClosingQuestionFailedSaveKeepsTheWindowAndTheText)
{
    type(u"не потерять"_s);
    ts.dialogs.answer(Answer::Yes).chooseFile(path(u"нет/папки.rtf"_s));
    EXPECT_FALSE(closeWindow());
    EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
    EXPECT_TRUE(window->isVisible());
    // The mark has to stay, or the next attempt to close would drop the text without asking.
    EXPECT_TRUE(document().isModified());
}

// A letter saved earlier on a small real disk that then filled up.
class FullDisk : public EditorDocuments
{
protected:
    void SetUp() override
    {
        // Where the small disk cannot be mounted, the tests are skipped with the reason given
        // instead of failing.
        if (!disk.mounted()) {
            GTEST_SKIP() << disk.whyNot().toStdString();
        }
        setText(u"Старое письмо"_s);
        saveAs(letter);
        old = contentsOf(letter);
        // Later checks compare the file with these bytes. Without this, an unreadable letter could
        // match an empty copy.
        ASSERT_TRUE(old.startsWith("{\\rtf1"));
        // The save above left its dialog in the transcript; it is removed so that tests see only
        // their own.
        ts.dialogs.clearTranscript();
    }

    // The disk must stay declared above the letter: members are initialised in declaration order,
    // and the letter's path is asked from the disk.
    testing_support::SmallDisk disk;
    const QString letter = disk.path(u"письмо.rtf"_s);
    QByteArray old;
};

TEST_F(FullDisk, SaveSaysSoAndKeepsTheOldLetter)
{
    struct Case
    {
        const char *name;
        // Bytes left on the disk before saving. With 0 nothing fits; with 8192 part of the long
        // letter would fit, as 3000 letters at four bytes each need 12000.
        qint64 free;
        QString text;
    };
    // The long text is written as some 12 000 bytes of RTF, each letter as \'xx.
    const Case cases[] = {
        {"no room at all, a short letter", 0, u"Новое письмо"_s},
        {"8 KiB free, a long letter", 8192, QString(3000, u'ж')},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(disk.leaveFree(c.free)) << c.name;
        setText(c.text);
        saveAs(letter);
        EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s}) << c.name;
        // The old letter must survive byte for byte, so a partly written new one may not take its
        // place.
        EXPECT_EQ(contentsOf(letter), old) << c.name;
        // No half-written or temporary file may stay beside the letter.
        EXPECT_EQ(disk.files(), QStringList{u"письмо.rtf"_s}) << c.name;
        // Messages add up in the transcript, so it is emptied for the next case.
        ts.dialogs.clearTranscript();
    }
}

TEST_F(FullDisk, ClosingQuestionKeepsTheWindowTheTextAndTheOldLetter)
{
    ASSERT_TRUE(disk.leaveFree(0));
    type(u"Новое письмо, которое нельзя потерять"_s);
    ts.dialogs.answer(Answer::Yes).chooseFile(letter);

    EXPECT_FALSE(closeWindow());

    EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(document().isModified());
    EXPECT_TRUE(document().toPlainText().endsWith(u"которое нельзя потерять"_s));
    EXPECT_EQ(contentsOf(letter), old);
}

TEST_F(EditorDocuments, ClosingQuestionNoClosesAndLeavesTheClipboard)
{
    type(u"бросить"_s);
    ts.clipboard.setText(u"в буфере"_s);
    ts.dialogs.answer(Answer::No);
    EXPECT_TRUE(closeWindow());
    // Only No leaves the clipboard alone; the tests of Cancel and of a cancelled save expect it to
    // be empty.
    EXPECT_EQ(ts.clipboard.text(), u"в буфере"_s);
}

TEST_F(EditorDocuments, ClosingQuestionCancelRefusesAndEmptiesTheClipboard)
{
    type(u"остаться"_s);
    ts.clipboard.setText(u"в буфере"_s);
    ts.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ts.clipboard.isEmpty());
}

TEST_F(EditorDocuments, ClosingQuestionUsesTheFilterThatSaveSetLast)
{
    saveAs(path(u"первый.rtf"_s));
    // Forgets the first save, so that the closing question is entry 0 and its save dialog entry 1.
    ts.dialogs.clearTranscript();
    type(u"ещё"_s);
    ts.dialogs.answer(Answer::Yes).cancelFile();
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(ts.dialogs.transcript().size(), 2u);
    // The filter stays from the earlier save, while the proposed name is the one used for closing.
    EXPECT_EQ(ts.dialogs.transcript()[1].file.filter, saveFilter);
    EXPECT_EQ(ts.dialogs.transcript()[1].file.fileName, u"Текстовый редактор"_s);
}

// Records how many dialogs had been shown when a window appeared.
class ShownAfter : public QObject
{
public:
    // Keeps a reference to the dialogs, which must outlive this object. The parent deletes the
    // filter together with the menu.
    ShownAfter(const toolkit::ScriptedDialogs &dialogs, QObject *parent)
        : QObject(parent)
        , m_dialogs(dialogs)
    { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            dialogsBefore = int(m_dialogs.transcript().size());
        }
        // False passes the event on, so the watched window still handles its own Show.
        return false;
    }
    // Stays -1 if no Show event arrives, which tells that apart from a window shown before any
    // dialog, 0.
    int dialogsBefore = -1;

private:
    const toolkit::ScriptedDialogs &m_dialogs;
};

TEST_F(EditorDocuments, ReturnShowsTheMainMenuThenAsksEvenWhenNothingChanged)
{
    // Filled in when the editor calls the factory, so it is null until the action has run. The
    // check that one menu exists comes before its first use.
    ShownAfter *shown = nullptr;
    ts.services.makeMainMenu = [&](toolkit::Services &) {
        auto *menu = new toolkit::Form;
        // The menu is stored in the fixture's list, so the test can still look at it after the
        // action has returned.
        menus.emplace_back(menu);
        shown = new ShownAfter(ts.dialogs, menu);
        menu->installEventFilter(shown);
        return menu;
    };
    ts.dialogs.answer(Answer::Cancel);

    trigger(u"возвратВОсновноеМенюToolStripMenuItem"_s);

    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(shown->dialogsBefore, 0) << "the main menu is shown before the question";
    EXPECT_TRUE(menus[0]->isVisible());
    EXPECT_FALSE(window->isVisible()) << "Cancel does not bring the editor back";
    ASSERT_EQ(ts.dialogs.transcript().size(), 1u);
    EXPECT_EQ(messageAt(0).text, u"Сохранить изменения в файле в \"Текстовом редакторе\"?"_s);
    EXPECT_EQ(messageAt(0).caption, u"Внимательно!"_s);
    EXPECT_EQ(messageAt(0).buttons, toolkit::Buttons::YesNoCancel);
    EXPECT_EQ(messageAt(0).icon, toolkit::Icon::Exclamation);
}

TEST_F(EditorDocuments, ReturnQuestionYesSavesAndClearsTheMark)
{
    writeSample();
    const QString file = path(u"возврат.txt"_s);
    ts.dialogs.answer(Answer::Yes).chooseFile(file);
    trigger(u"возвратВОсновноеМенюToolStripMenuItem"_s);
    EXPECT_EQ(ts.dialogs.transcript()[1].file.fileName, u"Текстовый редактор"_s);
    EXPECT_TRUE(contentsOf(file).startsWith("{\\rtf1"));
    EXPECT_FALSE(document().isModified());
    // No answer is queued for this close: the save cleared the mark, so no question may come.
    EXPECT_TRUE(window->close()) << "nothing left to ask";
}

TEST_F(EditorDocuments, ReturnQuestionFailedSaveSaysSoAndKeepsTheMark)
{
    type(u"текст"_s);
    ts.dialogs.answer(Answer::Yes).chooseFile(path(u"нет/папки.rtf"_s));
    trigger(u"возвратВОсновноеМенюToolStripMenuItem"_s);
    EXPECT_EQ(ts.dialogs.plainMessages(), QStringList{u"Ошибка сохранения файла"_s});
    EXPECT_TRUE(document().isModified());
    // Unlike the closing question, a failed save here does not keep the editor on screen; the text
    // and its mark live on in the hidden window.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(EditorDocuments, ReturnWithoutQuestionKeepsTheMarkForTheExitRequest)
{
    type(u"скрытый текст"_s);
    // The name with the final 1 belongs to a separate action, the one that goes back to the menu
    // without a question.
    trigger(u"возвратВОсновноеМенюToolStripMenuItem1"_s);
    EXPECT_TRUE(ts.dialogs.transcript().empty());
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(document().isModified());

    // The hidden window still asks during an exit request; Cancel stops the exit.
    ts.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(toolkit::Application::Exit());
    ASSERT_EQ(ts.dialogs.messages(), QStringList{u"Сохранить изменения в Текстовом редакторе?"_s});
    EXPECT_TRUE(menus[0]->isVisible());
}

TEST_F(EditorDocuments, CloseMakesTheExitRequest)
{
    type(u"несохранённое"_s);
    // One answer for each of the two triggers below: the first exit is refused, the second goes
    // through.
    ts.dialogs.answer(Answer::Cancel).answer(Answer::No);
    trigger(u"закрытьToolStripMenuItem1"_s);
    EXPECT_TRUE(window->isVisible()) << "Cancel stops the exit";
    trigger(u"закрытьToolStripMenuItem1"_s);
    EXPECT_FALSE(window->isVisible()) << "No lets every window close";
    EXPECT_EQ(ts.dialogs.messages(),
              QStringList(2, u"Сохранить изменения в Текстовом редакторе?"_s));
}

TEST_F(EditorDocuments, CtrlSSaves)
{
    window->activateWindow();
    // Qt matches shortcuts in the active window only, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ts.dialogs.cancelFile();
    QTest::keyClick(&area(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ts.dialogs.transcript().size(), 1u);
    // The cancelled dialog writes no file; its filter is what shows that the keys reached the save
    // action.
    EXPECT_EQ(ts.dialogs.transcript()[0].file.filter, saveFilter);
}

} // namespace
} // namespace editor_tests
