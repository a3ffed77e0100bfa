// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Documents written as RTF and read back keep their text and formatting: a table of documents
// built the way the editor builds them, each compared run by run after the round trip.

#include "RtfTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <functional>
#include <ostream>

namespace {

using rtf_test::readDocument;

// What a run looks like, with the document's default font filled in where a run sets nothing.
struct Look
{
    // Left out when looksOf decides whether two neighbouring runs match, but compared between the
    // two documents.
    QString text;
    // The family the format asks for, or the default font's when it names none.
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Empty when the run sets no colour, so an unset colour and an explicit black count as
    // different. The same goes for back.
    QString fore;
    QString back;
    // A QTextCharFormat::VerticalAlignment as a number; 0 is normal text.
    int vertical = 0;

    // Compares every member, sizes exactly, so a size that the file rounds would fail the test.
    bool operator==(const Look &) const = default;
};

// One paragraph with its runs; a document is compared as a list of these.
struct BlockLook
{
    // Ends up non-zero after looksOf, which turns "no alignment" into left.
    int alignment = 0;
    qreal left = 0;
    qreal right = 0;
    qreal indent = 0;
    std::vector<Look> runs;

    bool operator==(const BlockLook &) const = default;
};

// Lets GoogleTest print a differing run in readable form instead of raw memory.
void PrintTo(const Look &look, std::ostream *os)
{
    *os << '"' << look.text.toStdString() << "\" " << look.family.toStdString() << ' '
        << look.points << (look.bold ? " b" : "") << (look.italic ? " i" : "")
        << (look.underline ? " ul" : "") << (look.strike ? " strike" : "") << " fore "
        << look.fore.toStdString() << " back " << look.back.toStdString() << " v" << look.vertical;
}

void PrintTo(const BlockLook &block, std::ostream *os)
{
    *os << "{align " << block.alignment << " li " << block.left << " ri " << block.right << " fi "
        << block.indent << ":";
    for (const Look &look : block.runs) {
        *os << "\n    ";
        // Picks the overload for a run, so each run gets a line of its own under its paragraph.
        PrintTo(look, os);
    }
    *os << "}";
}

// Reduces a document to what must survive a save: it walks the blocks, fills unset properties from
// the default font and joins runs that look alike. Two documents that look the same then compare
// equal even if their formats set different properties.
std::vector<BlockLook> looksOf(const QTextDocument &document)
{
    const QFont base = document.defaultFont();
    std::vector<BlockLook> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        BlockLook b;
        b.alignment = int(format.alignment() & Qt::AlignHorizontal_Mask);
        // A block that sets no horizontal alignment is shown like a left-aligned one, so both get
        // the same value.
        if (b.alignment == 0) {
            b.alignment = Qt::AlignLeft;
        }
        b.left = format.leftMargin();
        b.right = format.rightMargin();
        b.indent = format.textIndent();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            Look look;
            look.text = it.fragment().text();
            look.family = rtf_test::familyOf(f).isEmpty() ? base.family() : rtf_test::familyOf(f);
            look.points
                = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
            // Any weight from Bold upward counts as bold, because \b in RTF is only on or off.
            look.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::Bold
                                                               : base.bold();
            look.italic = f.fontItalic();
            look.underline = f.fontUnderline();
            look.strike = f.fontStrikeOut();
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                look.fore = f.foreground().color().name();
            }
            if (f.hasProperty(QTextFormat::BackgroundBrush)) {
                look.back = f.background().color().name();
            }
            look.vertical = int(f.verticalAlignment());
            // Qt may split text into fragments over properties not compared here. The last run is
            // copied and given the new text; if it then equals the new run, everything but the
            // text matches, so the texts are joined: "аб" and "вг" become a single run "абвг".
            if (!b.runs.empty()) {
                Look merged = b.runs.back();
                merged.text = look.text;
                if (merged == look) {
                    b.runs.back().text += look.text;
                    continue;
                }
            }
            b.runs.push_back(look);
        }
        // Done for empty paragraphs too, with no runs, so a lost or added one shows up.
        blocks.push_back(b);
    }
    return blocks;
}

// Sets family and size explicitly, so a case changes just the property it is about.
QTextCharFormat plain(const QString &family = QStringLiteral("Verdana"), double points = 12)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    return format;
}

struct RoundTripCase
{
    const char *name;
    // Runs inside the test, with a cursor at the start of an empty document whose default font is
    // Verdana 12.
    std::function<void(QTextCursor &)> build;
};

void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

const RoundTripCase kRoundTrips[] = {
    {"CyrillicText",
     [](QTextCursor &c) {
         // All these characters have a byte in windows-1251, unlike the Greek, Chinese and emoji
         // further down.
         c.insertText(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                     "Ёлка, «кавычки» — тире, №5, 100 € и ™"),
                      plain());
     }},
    {"BoldItalicUnderlineStrike",
     [](QTextCursor &c) {
         QTextCharFormat bold = plain();
         bold.setFontWeight(QFont::Bold);
         QTextCharFormat italic = plain();
         italic.setFontItalic(true);
         QTextCharFormat underline = plain();
         underline.setFontUnderline(true);
         QTextCharFormat strike = plain();
         strike.setFontStrikeOut(true);
         QTextCharFormat all = bold;
         // merge copies only the properties the other format sets, and italic sets no weight, so
         // the bold stays; the same holds for the next two.
         all.merge(italic);
         all.merge(underline);
         all.merge(strike);
         c.insertText(QStringLiteral("жирный "), bold);
         c.insertText(QStringLiteral("курсив "), italic);
         c.insertText(QStringLiteral("подчёркнутый "), underline);
         c.insertText(QStringLiteral("зачёркнутый "), strike);
         c.insertText(QStringLiteral("всё сразу"), all);
     }},
    {"Sizes",
     [](QTextCursor &c) {
         // RTF stores half points, so 10.5 goes through as 21 and comes back exact.
         for (const double points : {8.0, 10.5, 12.0, 36.0, 72.0}) {
             c.insertText(QStringLiteral("размер %1 ").arg(points),
                          plain(QStringLiteral("Arial"), points));
         }
     }},
    {"FontsThatAreNotInstalled",
     [](QTextCursor &c) {
         // The last name has a comma, a space and Cyrillic letters, so the font table must hold
         // more than plain ASCII names.
         for (const char *family : {"Times New Roman", "Microsoft Sans Serif", "Arial Narrow",
                                    "Verdana", "Шрифт, которого нет"}) {
             c.insertText(QString::fromUtf8(family) + QLatin1Char(' '),
                          plain(QString::fromUtf8(family)));
         }
     }},
    {"ColoursAndHighlight",
     [](QTextCursor &c) {
         QTextCharFormat red = plain();
         red.setForeground(QColor(Qt::red));
         QTextCharFormat aqua = plain();
         aqua.setBackground(QColor(QStringLiteral("aqua")));
         QTextCharFormat both = plain();
         both.setForeground(QColor(10, 20, 30));
         both.setBackground(QColor(QStringLiteral("greenyellow")));
         c.insertText(QStringLiteral("красный "), red);
         c.insertText(QStringLiteral("на голубом "), aqua);
         c.insertText(QStringLiteral("тёмный на салатовом"), both);
     }},
    {"SuperscriptAndSubscript",
     [](QTextCursor &c) {
         QTextCharFormat super = plain();
         super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
         QTextCharFormat sub = plain();
         sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
         // Raised and lowered digits stand between normal letters, so a shift that does not end
         // with its run would show.
         c.insertText(QStringLiteral("м"), plain());
         c.insertText(QStringLiteral("2"), super);
         c.insertText(QStringLiteral(" H"), plain());
         c.insertText(QStringLiteral("2"), sub);
         c.insertText(QStringLiteral("O"), plain());
     }},
    {"Alignments",
     [](QTextCursor &c) {
         const Qt::Alignment alignments[]
             = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
         bool first = true;
         for (const Qt::Alignment alignment : alignments) {
             QTextBlockFormat block;
             block.setAlignment(alignment);
             if (first) {
                 // A new document already has one block, so the first alignment is applied to it;
                 // inserting a block here would leave an empty paragraph in front.
                 c.setBlockFormat(block);
                 first = false;
             } else {
                 c.insertBlock(block);
             }
             c.insertText(QStringLiteral("абзац %1").arg(int(alignment)), plain());
         }
     }},
    {"Indents",
     [](QTextCursor &c) {
         QTextBlockFormat block;
         // At 15 twips to a pixel these are 300, 225 and 450, whole numbers that come back without
         // rounding.
         block.setLeftMargin(20);
         block.setRightMargin(15);
         block.setTextIndent(30);
         c.setBlockFormat(block);
         c.insertText(QStringLiteral("красная строка"), plain());
         QTextBlockFormat hanging;
         hanging.setLeftMargin(40);
         // The first line starts at 40 - 20 = 20, still right of the margin, so nothing is
         // clamped.
         hanging.setTextIndent(-20);
         c.insertBlock(hanging);
         c.insertText(QStringLiteral("выступ внутри отступа"), plain());
     }},
    {"LineBreaksAndTabs",
     [](QTextCursor &c) {
         // U+2028 is a line break inside the paragraph and must not come back as a new block.
         c.insertText(QStringLiteral("первая\u2028вторая\tпосле табуляции\t\tдве"), plain());
     }},
    {"CharactersThatNeedEscapes",
     [](QTextCursor &c) {
         c.insertText(QStringLiteral("\\ { } C:\\путь\\файл {скобки} неразрывный\u00A0пробел "
                                     "мягкий\u00ADперенос неразрывный\u2011дефис "
                                     "ελληνικά 中文 😀 \U0001F98B"),
                      plain());
     }},
    {"EmptyParagraphs",
     [](QTextCursor &c) {
         c.insertText(QStringLiteral("один"), plain());
         c.insertBlock();
         c.insertBlock();
         c.insertText(QStringLiteral("два"), plain());
         // Leaves four paragraphs, the last of them empty. It is the hard one: the reader adds no
         // paragraph for a single \par before the closing brace.
         c.insertBlock();
     }},
    {"EmptyDocument",
     [](QTextCursor &) {
     }},
};

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase>
{ };

// Builds a document, writes it, reads it back and compares the two, then writes the copy once
// more.
TEST_P(RtfRoundTrip, KeepsTextAndFormatting)
{
    QTextDocument original;
    original.setDefaultFont(QFont(QStringLiteral("Verdana"), 12));
    QTextCursor cursor(&original);
    GetParam().build(cursor);

    const QByteArray data = rtf::write(original);
    ASSERT_TRUE(data.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    for (const char byte : data) {
        // The cast matters: where char is signed, a byte such as CF is negative and would pass the
        // comparison.
        ASSERT_TRUE(static_cast<unsigned char>(byte) < 0x80) << "RTF is written in 7 bits";
    }
    const auto read = readDocument(data);
    // looksOf fills gaps from the default font and the writer lists that font in the file, so both
    // documents need the same one before they are compared and written again.
    read->setDefaultFont(original.defaultFont());
    EXPECT_EQ(read->toPlainText(), original.toPlainText());
    EXPECT_EQ(looksOf(*read), looksOf(original)) << data.toStdString();

    // Written again, the document gives the same bytes: nothing drifts from save to save.
    EXPECT_EQ(rtf::write(*read), data);
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTripCase> &info) {
                             return std::string(info.param.name);
                         });

// Looks at the bytes themselves, which a round trip cannot judge: writer and reader could agree on
// something other programs do not understand.
TEST(RtfWriter, WritesRequestedFontNamesAndCyrillicWithFallback)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Verdana"), 12));
    QTextCursor cursor(&document);
    QTextCharFormat format = plain(QStringLiteral("Times New Roman"), 14);
    format.setBackground(QColor(QStringLiteral("aqua")));
    cursor.insertText(QStringLiteral("Ж"), format);
    const QByteArray data = rtf::write(document);
    // The family asked for, although fontconfig shows it with another font.
    EXPECT_TRUE(data.contains("\\fcharset204 Times New Roman;")) << data.toStdString();
    // No run uses Verdana; as the document's default font it is listed all the same.
    EXPECT_TRUE(data.contains("\\fcharset204 Verdana;")) << data.toStdString();
    // Ж is U+0416 and byte C6 in windows-1251: readers without Unicode show the fallback.
    EXPECT_TRUE(data.contains("\\u1046\\'c6")) << data.toStdString();
    // 14 pt is 28 half points.
    EXPECT_TRUE(data.contains("\\fs28")) << data.toStdString();
    // The background is written in two forms with the same colour index, so a reader that knows
    // only one of them still shows it.
    EXPECT_TRUE(data.contains("\\highlight1\\cb1")) << data.toStdString();
    EXPECT_TRUE(data.contains("\\red0\\green255\\blue255;")) << data.toStdString();
}

TEST(RtfWriter, ClampsAFirstLineIndentThatStartsLeftOfTheMargin)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setLeftMargin(10);
    // Pulls the line back 50 pixels from a margin of 10, so it would start 40 pixels outside.
    block.setTextIndent(-50);
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("текст"));
    const QByteArray data = rtf::write(document);
    // The indent stops at -10 pixels, which is 150 twips like the margin. The space in the pattern
    // ends the number, so a value such as -1500 does not match.
    EXPECT_TRUE(data.contains("\\li150\\fi-150 ")) << data.toStdString();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 95 keeps JPEG colours close to the original; PNG stays lossless at any setting.
    image.save(&buffer, format, 95);
    return bytes;
}

QImage testImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    QPainter painter(&image);
    // The left half is blue and the right half red, so a mirrored picture or swapped colour
    // channels can be told from a correct one.
    painter.fillRect(0, 0, 20, 30, QColor(20, 40, 220));
    return image;
}

struct PictureCase
{
    const char *name;
    QVariant resource; // what the editor registers for the picture
    bool sameBytes;    // PNG and JPEG data are written as they are
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfPictureRoundTrip : public testing::TestWithParam<PictureCase>
{ };

// Follows a picture through writer and reader: its place in the text, its shown size, its bytes
// and its pixels.
TEST_P(RtfPictureRoundTrip, KeepsThePictureAndItsSize)
{
    QTextDocument original;
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")),
                         GetParam().resource);
    QTextCursor cursor(&original);
    cursor.insertText(QStringLiteral("до "));
    QTextImageFormat image;
    image.setName(QStringLiteral("picture"));
    // Twice the 40 × 30 pixels of the image, so the shown size cannot be mistaken for the
    // picture's own.
    image.setWidth(80);
    image.setHeight(60);
    cursor.insertImage(image);
    // The empty format keeps the picture's properties from carrying over to the text after it.
    cursor.insertText(QStringLiteral(" после"), QTextCharFormat());

    const auto read = readDocument(rtf::write(original));
    // U+FFFC stands for the picture in plain text, so this checks its place as well as the words.
    ASSERT_EQ(read->toPlainText(), QStringLiteral("до \uFFFC после"));
    std::optional<QTextImageFormat> found;
    for (const auto &fragment : rtf_test::fragmentsOf(*read)) {
        if (fragment.format.isImageFormat()) {
            found = fragment.format.toImageFormat();
        }
    }
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->width(), 80);
    EXPECT_DOUBLE_EQ(found->height(), 60);
    // The name is whatever the reader registered the picture under, so it is taken from the format
    // found.
    const QVariant resource = read->resource(QTextDocument::ImageResource, QUrl(found->name()));
    // Holds for the QImage case too: once written, the picture comes back as encoded file data.
    ASSERT_EQ(resource.userType(), QMetaType::QByteArray);
    if (GetParam().sameBytes) {
        EXPECT_EQ(resource.toByteArray(), GetParam().resource.toByteArray());
    }
    const QImage back = QImage::fromData(resource.toByteArray());
    // The data keeps its own pixel size; only the format carries 80 × 60.
    ASSERT_EQ(back.size(), QSize(40, 30));
    // JPEG is lossy: the colours must be close, PNG keeps them exactly.
    const QColor left = back.pixelColor(5, 15);
    // Both points lie well away from the edge at x = 20, where JPEG blends the two colours.
    const QColor right = back.pixelColor(35, 15);
    EXPECT_NEAR(left.blue(), 220, 12);
    EXPECT_NEAR(right.red(), 200, 12);
}

// BMP data and a QImage are encoded anew when written, so only their pixels are compared, not
// their bytes.
INSTANTIATE_TEST_SUITE_P(
    Pictures, RtfPictureRoundTrip,
    testing::Values(PictureCase{"PngData", encoded(testImage(), "PNG"), true},
                    PictureCase{"JpegData", encoded(testImage(), "JPEG"), true},
                    PictureCase{"BmpData", encoded(testImage(), "BMP"), false},
                    PictureCase{"Image", QVariant(testImage()), false}),
    [](const testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

// Goes one step past the stored data: the name in the format has to lead to a resource that Qt can
// draw.
TEST(RtfPictures, AReadPictureIsPaintedInTheDocument)
{
    QTextDocument original;
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")),
                         encoded(testImage(), "PNG"));
    QTextCursor cursor(&original);
    QTextImageFormat image;
    image.setName(QStringLiteral("picture"));
    cursor.insertImage(image);
    const auto read = readDocument(rtf::write(original));
    // Without the margin the picture starts at the canvas's left edge, so x there is x in the
    // picture.
    read->setDocumentMargin(0);

    QImage canvas(100, 100, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; on white, a picture that was not drawn is plain to see.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    read->drawContents(&painter);
    painter.end();
    // Exact colours are fair here: PNG is lossless, and with no width or height set the picture is
    // drawn unscaled.
    EXPECT_EQ(canvas.pixelColor(5, 10), QColor(20, 40, 220));
    EXPECT_EQ(canvas.pixelColor(35, 10), QColor(200, 30, 40));
}

} // namespace
