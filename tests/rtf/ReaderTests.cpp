// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// What real producers write and a naive reader gets wrong, each in a small fixture.

#include "RtfTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextImageFormat>
#include <QUrl>

#include <ostream>

namespace {

using rtf_test::fixture;
using rtf_test::formatAt;
using rtf_test::readDocument;
using rtf_test::TextCase;
using rtf_test::textOf;

const TextCase kTextCases[] = {
    {"HexInDeclaredCodePage", fixture(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})"),
     QStringLiteral("Привет")},
    {"FontCharsetOverridesAnsiCodePage",
     fixture(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss Arial;}{\f1\fnil\fcharset204 Arial;}})"
             R"(\f0 caf\'e9 \f1 \'cf\'f0\'e8\'e2\'e5\'f2})"),
     QStringLiteral("café Привет")},
    {"RawEightBitBytes",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Times;}}\\f0 \xcf\xf0\xe8\xe2\xe5"
     "\xf2, \xec\xe8\xf0!}",
     QStringLiteral("Привет, мир!")},
    {"WesternFontInAJapaneseDocument",
     fixture(R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset128 MS Mincho;}})"
             R"(\f0 C \'85\par\f1 \'82\'a0})"),
     QStringLiteral("C …\nあ")},
    {"AnsiFontInACyrillicDocument",
     fixture(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 \'cf\'f0\'e8})"),
     QStringLiteral("При")},
    {"CodePageOfTheFontTable",
     fixture(R"({\rtf1\ansi{\fonttbl{\f0\cpg1253 Greek;}}\f0 \'e1\'e2\'e3})"),
     QStringLiteral("αβγ")},
    {"UnicodeWithQuestionMarkFallback", fixture(R"({\rtf1\uc1 \u1055?\u1088?\u1080?})"),
     QStringLiteral("При")},
    {"UnicodeWithHexFallback", fixture(R"({\rtf1\ansi\ansicpg1251\uc1\u1046\'c6\u1105\'b8})"),
     QStringLiteral("Жё")},
    {"UnicodeSkipCounts", fixture(R"({\rtf1\uc2\u1046\'c6\'c6 a{\uc0\u1046 b}\u1046 xyc})"),
     QStringLiteral("Ж aЖbЖc")},
    {"SurrogatePair", fixture(R"({\rtf1\uc1\u-10179?\u-8704? !})"), QStringLiteral("😀 !")},
    {"LoneSurrogateReplaced", fixture(R"({\rtf1\uc1 a\u-10179?b})"), QStringLiteral("a\uFFFDb")},
    {"Utf8CodePage", fixture(R"({\rtf1\ansi\ansicpg65001 \'d0\'96\'d1\'91})"),
     QStringLiteral("Жё")},
    {"ShiftJisDoubleBytes", fixture(R"({\rtf1\ansi\ansicpg932 \'82\'a0\'93\'fa})"),
     QStringLiteral("あ日")},
    {"ShiftJisTrailByteIsAscii",
     fixture(R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'83\'5c})"),
     QStringLiteral("ソ")},
    {"MacRoman", fixture(R"({\rtf1\mac \'8a\'9a})"), QStringLiteral("äö")},
    {"ParBeforeClosingBraceAddsNoParagraph", fixture(R"({\rtf1 один\par два\par})"),
     QStringLiteral("один\nдва")},
    {"ParInNestedGroupAtTheEnd", fixture(R"({\rtf1 {\b один\par}})"), QStringLiteral("один")},
    {"EmptyParagraphBeforeTheEndStays", fixture(R"({\rtf1 один\par\par})"),
     QStringLiteral("один\n")},
    {"LineTabAndSpecialCharacters",
     fixture(
         R"({\rtf1 a\line b\tab c\emdash d\endash e\bullet\lquote f\rquote\ldblquote g\rdblquote})"),
     QStringLiteral("a\u2028b\tc—d–e•‘f’“g”")},
    {"EscapedSymbols", fixture(R"({\rtf1 \\ \{ \} a\~b c\-d e\_f})"),
     QStringLiteral("\\ { } a\u00A0b c\u00ADd e\u2011f")},
    {"BackslashLineEndIsPar", "{\\rtf1 one\\\r\ntwo}", QStringLiteral("one\ntwo")},
    {"FieldResultKeptInstructionsDropped",
     fixture(
         R"({\rtf1 см. {\field{\*\fldinst HYPERLINK "http://example.org"}{\fldrslt ссылку}} здесь})"),
     QStringLiteral("см. ссылку здесь")},
    {"StarredFieldResultKept",
     fixture(R"({\rtf1 см. {\*\field{\*\fldinst HYPERLINK "http://example.org"})"
             R"({\*\fldrslt {\ul ссылку}}} здесь})"),
     QStringLiteral("см. ссылку здесь")},
    // Word's SYMBOL field: the character its instruction names, when its result is empty.
    {"SymbolFieldWithAnEmptyResult",
     fixture(
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f14\fnil\fcharset2 Wingdings;}})"
         R"(смайлик ({\field{\*\fldinst SYMBOL 74 \\f "Wingdings" \\s 12}{\fldrslt\f14\fs24}})})"),
     QStringLiteral("смайлик (J)")},
    {"SymbolFieldInTheSymbolFont",
     fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
             R"(угол {\field{\*\fldinst {SYMBOL 97 \\f "Symbol"}}{\fldrslt }}})"),
     QStringLiteral("угол α")},
    {"SymbolFieldAsUnicodeInHex",
     fixture(R"({\rtf1 {\field{\*\fldinst SYMBOL 0x416 \\u}{\fldrslt}}ук})"),
     QStringLiteral("Жук")},
    {"SymbolFieldWhoseResultShowsItOnce",
     fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
             R"({\field{\*\fldinst SYMBOL 183 \\f "Symbol"}{\fldrslt {\f1 \'b7}}} пункт})"),
     QStringLiteral("• пункт")},
    {"SymbolFieldOfAHiddenResultStaysHidden",
     fixture(R"({\rtf1 a{\v{\field{\*\fldinst SYMBOL 65}{\fldrslt }}}b})"), QStringLiteral("ab")},
    {"OtherFieldsWithAnEmptyResultShowNothing",
     fixture(
         R"({\rtf1 a{\field{\*\fldinst PAGE \\* MERGEFORMAT}{\fldrslt }}b)"
         R"({\field{\*\fldinst SYMBOL 7}{\fldrslt }}{\field{\*\fldinst SYMBOL 300}{\fldrslt }}c})"),
     QStringLiteral("abc")},
    {"KnownAndStarredDestinationsSkipped",
     fixture(R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title Заголовок}}{\*\generator Кто-то;})"
             R"({\*\unknownthing {\nested text}}{\footnote сноска}видимый})"),
     QStringLiteral("видимый")},
    {"StarAfterOtherWordsIsNoDestination", fixture(R"({\rtf1 {\b0\*\cs7 The quick fox}})"),
     QStringLiteral("The quick fox")},
    {"UnknownDestinationWithoutStarKeepsItsText", fixture(R"({\rtf1 {\madeupword текст}})"),
     QStringLiteral("текст")},
    {"UnicodePartOfUpr", fixture(R"({\rtf1 {\upr{ANSI version}{\*\ud{Юникод}}}})"),
     QStringLiteral("Юникод")},
    {"HiddenTextDropped", fixture(R"({\rtf1 {\v скрытый }видимый})"), QStringLiteral("видимый")},
    {"HeaderLeftOutOfTheBody", fixture(R"({\rtf1 {\header колонтитул\par}тело})"),
     QStringLiteral("тело")},
    {"HeaderShownWhenTheBodyIsEmpty", fixture(R"({\rtf1 {\header колонтитул\par вторая\par}\par})"),
     QStringLiteral("колонтитул\nвторая")},
    {"RichEditBulletText",
     fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
             R"({\pntext\f1\'B7\tab}{\*\pn\pnlvlblt{\pntxtb\'B7}}пункт\par})"),
     QStringLiteral("•\tпункт")},
    {"SymbolFontLetters",
     fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fnil\fcharset2 Symbol;}}\f1 abg\'b3\f0  abg})"),
     QStringLiteral("αβγ≥ abg")},
    {"PrivateUseBlankOfSymbolFontsInAnyFont",
     fixture(R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1\fcharset2 Wingdings;}}x\u-4064?5)"
             R"({\f1 \u-4064?\u-4031?}})"),
     QStringLiteral("x 5 \uF041")},
    {"WordListTextInAPictureFont",
     fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f2\fnil\fcharset2 Wingdings;}})"
             R"({\listtext\f2 \u-3929\'a7\tab}пункт\par{\listtext\f0 2.\tab}второй})"),
     QStringLiteral("•\tпункт\n2.\tвторой")},
    {"ListTextInTheOfficeSuitesSymbolFont",
     fixture(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f3\fnil\fcharset128 OpenSymbol;}})"
             R"({\listtext\pard\plain \loch\f3 \'96\tab}первый})"),
     QStringLiteral("•\tпервый")},
    {"FootnoteMarksNumbered",
     fixture(R"({\rtf1 раз{\super\chftn}{\footnote\pard{\super\chftn} сноска} два{\super\chftn}})"
             R"({\footnote{\super\chftn} ещё}})"),
     QStringLiteral("раз1 два2")},
    // Endnotes (\ftnalt) count apart from footnotes, in Word's lower Roman unless told.
    {"EndnoteMarksNumberedApart",
     fixture(R"({\rtf1 а{\super\chftn}{\footnote\pard{\super\chftn} с}б{\super\chftn})"
             R"({\footnote\ftnalt\pard{\super\chftn} к}в{\super\chftn}{\*\footnote\ftnalt\chftn к})"
             R"(г{\super\chftn}{\footnote с}})"),
     QStringLiteral("а1бiвiiг2")},
    {"NoteNumberStylesAndStarts",
     fixture(R"({\rtf1\ftnnauc\ftnstart3\aftnnchi a{\chftn}{\footnote x}b{\chftn}{\footnote\ftnalt)"
             R"( y}c{\chftn}{\footnote\ftnalt y}d{\chftn}{\footnote x}})"),
     QStringLiteral("aCb*c†dD")},
    {"FootnotesStartAnewOnEachPageTheDocumentBreaks",
     fixture(
         R"({\rtf1\ftnrstpg a{\chftn}{\footnote x}b{\chftn}{\footnote x}\page c{\chftn})"
         R"({\footnote x}\sect d{\chftn}{\footnote x}\sect\sectd\sbknone e{\chftn}{\footnote x}})"),
     QStringLiteral("a1b2\nc1\nd1\ne2")},
    {"FootnotesStartAnewInEachSection",
     fixture(R"({\rtf1\ftnrestart\sbknone a{\chftn}{\footnote x}\page b{\chftn}{\footnote x})"
             R"(\sect c{\chftn}{\footnote x}})"),
     QStringLiteral("a1\nb2\nc1")},
    {"ListDefinitionOutsideTheListTable",
     fixture(
         R"({\rtf1 {\list\listtemplateid1{\listlevel{\leveltext \'02\'00.;}}{\listname L;}}текст})"),
     QStringLiteral("текст")},
    {"PageAndSectionBreaks", fixture(R"({\rtf1 a\page b\sect c\par\page d})"),
     QStringLiteral("a\nb\nc\nd")},
    {"DataAfterTheLastBraceIgnored", fixture(R"({\rtf1 текст}мусор)"), QStringLiteral("текст")},
    {"LeadingBomAndBlanks", "\xEF\xBB\xBF \r\n{\\rtf1 a}", QStringLiteral("a")},
};

// Adds nothing to the base class; it gives TEST_P and the instantiation below one suite to share,
// with a table row as the parameter.
class RtfReaderText : public testing::TestWithParam<TextCase>
{ };

// Compares text alone, so a row here says nothing about fonts, colours or indents; the tests
// further down look at those.
TEST_P(RtfReaderText, ReadsTheText)
{
    const auto document = readDocument(GetParam().rtf);
    // The table expects U+2028 and U+00A0, which QTextDocument::toPlainText would turn into a
    // newline and a plain space, so swapping textOf for that call would make
    // LineTabAndSpecialCharacters and EscapedSymbols fail.
    EXPECT_EQ(textOf(*document), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Producers, RtfReaderText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase> &info) {
                             // GoogleTest appends this to the test's name, so row names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A background can come from \highlight, \chcbpat or \cb, and the reader must bring all three to
// the same background brush.
TEST(RtfReader, ReadsBackgroundColourInAllThreeForms)
{
    // The colour table opens with a bare semicolon, which is entry 0, the automatic colour. Red is
    // therefore 1, cyan 2 and blue 3, so each run that asks for entry 2 must come out as (0, 255,
    // 255). The run with \cb3 and \highlight2 must show the highlight, not the blue.
    const auto document = readDocument(fixture(
        R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green255\blue255;\red0\green0\blue255;})"
        R"({\highlight2 подсветка}{\chcbpat2 заливка}{\cb2 фон}{\cb3\highlight2 оба})"
        R"({\cf1\highlight0 нет}{\highlight2Normal}})"));
    // "Normal" follows \highlight2 without a space: the number ends at the first character that is
    // not a digit, and the text must keep its N.
    for (const QString &text :
         {QStringLiteral("подсветка"), QStringLiteral("заливка"), QStringLiteral("фон"),
          QStringLiteral("оба"), QStringLiteral("Normal")}) {
        // The runs share one expectation, so the trace tells which of them failed.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(formatAt(*document, text).background().color(), QColor(0, 255, 255));
    }
    // \highlight0 must leave the property unset. Comparing colours could not show this, since a
    // format without a background still returns a brush, and that brush has a colour.
    const QTextCharFormat none = formatAt(*document, QStringLiteral("нет"));
    EXPECT_FALSE(none.hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(none.foreground().color(), QColor(255, 0, 0));
}

// Covers one paragraph with every property set, one that falls back to the defaults and one that
// is justified. A property leaking from one paragraph into the next shows up as a wrong value in
// the later one.
TEST(RtfReader, ReadsCharacterAndParagraphFormatting)
{
    // Each \pard resets the paragraph's properties, and the braces end the character properties
    // set inside them. The last paragraph has no \par and must still become a block; \plain there
    // resets characters only, so \qj stays in force.
    const auto document = readDocument(
        fixture(R"({\rtf1\ansi\deff1{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}})"
                R"(\pard\qc\li720\ri360\fi360 {\b\i\ul\strike\f0\fs36 всё}\par)"
                R"(\pard\qr обычный {\b жирный\b0  снова\ulnone}\par)"
                R"(\pard\qj\plain по ширине})"));
    const QTextCharFormat all = formatAt(*document, QStringLiteral("всё"));
    EXPECT_EQ(all.fontWeight(), QFont::Bold);
    EXPECT_TRUE(all.fontItalic());
    EXPECT_TRUE(all.fontUnderline());
    EXPECT_TRUE(all.fontStrikeOut());
    EXPECT_EQ(rtf_test::familyOf(all), QStringLiteral("Times New Roman"));
    // \fs counts half points, so 36 is 18 pt.
    EXPECT_DOUBLE_EQ(all.fontPointSize(), 18);
    const QTextCharFormat normal = formatAt(*document, QStringLiteral("обычный"));
    // This run names no font, and the \f0 before it ended with its group, so font 1 comes from
    // \deff1.
    EXPECT_EQ(rtf_test::familyOf(normal), QStringLiteral("Arial")) << "\\deff1";
    // Without \fs the size is RTF's default of 24 half points, 12 pt.
    EXPECT_DOUBLE_EQ(normal.fontPointSize(), 12);
    EXPECT_EQ(normal.fontWeight(), QFont::Normal);
    // \b0 turns bold off in the middle of the group that turned it on, without waiting for the
    // closing brace.
    EXPECT_EQ(formatAt(*document, QStringLiteral("снова")).fontWeight(), QFont::Normal);

    const QTextBlock first = document->begin();
    // The mask drops the vertical flags that share the same value, leaving only the horizontal
    // choice to compare.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Indents are in twips, 1440 to the inch, and the document uses 96 pixels to the inch, so 15
    // twips make a pixel: 720 gives 48 and 360 gives 24.
    EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 48);
    EXPECT_DOUBLE_EQ(first.blockFormat().rightMargin(), 24);
    EXPECT_DOUBLE_EQ(first.blockFormat().textIndent(), 24);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(first.next().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
}

// The family stored must be the one the file names, whether or not the machine has it; otherwise
// opening and saving a document would replace its fonts.
TEST(RtfReader, KeepsFontNamesTheMachineLacks)
{
    const auto document = readDocument(fixture(
        R"({\rtf1{\fonttbl{\f0\fnil\fcharset204 Microsoft Sans Serif;}{\f1 Шрифт;}}\f0 а\f1 б})"));
    const QTextCharFormat format = formatAt(*document, QStringLiteral("а"));
    EXPECT_EQ(rtf_test::familyOf(format), QStringLiteral("Microsoft Sans Serif"));
    // QFont::family returns the name asked for, not the font found for drawing, so this holds on a
    // machine without the font too.
    EXPECT_EQ(format.font().family(), QStringLiteral("Microsoft Sans Serif"));
    // The writer has to pass the same name on, which closes the path from file to document to
    // file.
    EXPECT_TRUE(rtf::write(*document).contains("Microsoft Sans Serif;"));
}

// Follows the formatting of a SYMBOL field whose result is empty; the tables above check only its
// text.
TEST(RtfReader, ASymbolFieldShowsItsCharacterInTheFontAndSizeItNames)
{
    // Character code 74 is "J". The instruction spells the font in lower case and gives the size
    // in points, while the empty result sets \f14 and \fs24, which is 12 pt as well. Backslashes
    // inside the instruction are doubled because a single one would start an RTF control word.
    const auto document = readDocument(
        fixture(R"({\rtf1{\fonttbl{\f0 Arial;}{\f14\fnil\fcharset2 Wingdings;}}\f0\fs20 (\b )"
                R"({\field{\*\fldinst SYMBOL 74 \\f "wingdings" \\s 12}{\fldrslt\f14\fs24}}))"));
    EXPECT_EQ(textOf(*document), QStringLiteral("(J)"));
    const QTextCharFormat symbol = formatAt(*document, QStringLiteral("J"));
    EXPECT_EQ(rtf_test::familyOf(symbol), QStringLiteral("Wingdings"));
    EXPECT_EQ(symbol.fontPointSize(), 12);
    // \b stands before the field and in the group around it, so the symbol inherits it.
    EXPECT_EQ(symbol.fontWeight(), QFont::Bold);
    // The field's font and size must end with its group: the bracket goes back to \f0 and \fs20,
    // which is 10 pt.
    const QTextCharFormat after = formatAt(*document, QStringLiteral(")"));
    EXPECT_EQ(rtf_test::familyOf(after), QStringLiteral("Arial"));
    EXPECT_EQ(after.fontPointSize(), 10);
}

// The first line may not start left of the page margin, and neither margin may be negative.
TEST(RtfReader, ClampsIndentsIntoTheMargin)
{
    // Three paragraphs: a first line pulled out further than its indent allows, negative margins
    // on both sides, and a pulled-out first line with no indent at all.
    const auto document = readDocument(fixture(
        R"({\rtf1 \pard\li300\fi-900 выступ\par\pard\li-600\ri-30 влево\par\pard\fi-200 строка})"));
    QTextBlock block = document->begin();
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 20);
    // \fi-900 is -60 pixels, but \li300 gives only 20 to pull back over, so the value stops at -20
    // and the line starts at 0.
    EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), -20);
    block = block.next();
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 0);
    EXPECT_DOUBLE_EQ(block.blockFormat().rightMargin(), 0);
    block = block.next();
    // With a left margin of 0 there is no room to the left, so \fi-200 becomes 0.
    EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), 0);
}

// References to entries that the tables do not hold, and a size of zero, must not lose the text or
// leave it unreadable.
TEST(RtfReader, MissingTableEntriesFallBackToDefaults)
{
    // The font table holds only font 0 and the colour table only entries 0 and 1, so \f7, \cf9 and
    // \highlight5 all point past them.
    const auto document = readDocument(fixture(
        R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}\f7\cf9\highlight5\fs0 текст})"));
    EXPECT_EQ(textOf(*document), QStringLiteral("текст"));
    const QTextCharFormat format = formatAt(*document, QStringLiteral("текст"));
    // An unknown colour means no colour set, which lets the document's own text colour apply; an
    // explicit black would not.
    EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(format.hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(rtf_test::familyOf(format), QStringLiteral("Arial"));
    // \fs0 is treated like a missing size and gives 12 pt.
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 12);
}

// Reading replaces rather than appends, and a document just read counts as unchanged.
TEST(RtfReader, ReplacesTheWholeDocumentAndClearsItsModifiedMark)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("старый текст\nещё"));
    // Set beforehand, so that the false expected below can only come from the read.
    document.setModified(true);
    // The checks that follow mean nothing if the read fails, so the test stops here in that case.
    ASSERT_TRUE(rtf::read(fixture(R"({\rtf1 новый})"), document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("новый"));
    EXPECT_FALSE(document.isModified());
}

struct NotRtfCase
{
    const char *name;
    // Held as a QByteArray because some of the cases contain zero bytes.
    QByteArray data;
};

// GoogleTest finds this through the argument's namespace and prints the short name in place of the
// whole struct.
void PrintTo(const NotRtfCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfReaderRejects : public testing::TestWithParam<NotRtfCase>
{ };

// A refusal must return false, give the message and leave both the text and the modified mark as
// they were, so a failed open costs the user nothing.
TEST_P(RtfReaderRejects, AFileThatIsNotRtfAndLeavesTheDocument)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("мой текст"));
    document.setModified(true);
    QString error;
    EXPECT_FALSE(rtf::read(GetParam().data, document, &error));
    // Compared word for word: a change to the reader's message has to be made here as well.
    EXPECT_EQ(error, QStringLiteral("Файл не является документом RTF, его нельзя открыть."));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("мой текст"));
    EXPECT_TRUE(document.isModified());
    // The error argument is optional, so the reader has to cope with having nowhere to put its
    // message.
    EXPECT_FALSE(rtf::read(GetParam().data, document)) << "no message wanted: still refused";
}

// Html has {\rtf1 inside but not at the start, and AlmostRtf differs by one letter. Utf16Rtf
// passes its length, 2 bytes of mark plus 5 characters of 2 bytes, because a QByteArray built from
// a plain pointer would stop at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, RtfReaderRejects,
    testing::Values(NotRtfCase{"Empty", QByteArray()},
                    NotRtfCase{"PlainText",
                               QByteArrayLiteral("Просто текст, сохранённый как .rtf")},
                    NotRtfCase{"AlmostRtf", QByteArrayLiteral("{\\rtx1 text}")},
                    NotRtfCase{"BraceOnly", QByteArrayLiteral("{")},
                    NotRtfCase{"Html", QByteArrayLiteral("<html><body>{\\rtf1}</body></html>")},
                    NotRtfCase{"Png", QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR")},
                    NotRtfCase{"Utf16Rtf", QByteArray("\xFF\xFE{\0\\\0r\0t\0f\0", 12)}),
    [](const testing::TestParamInfo<NotRtfCase> &info) { return std::string(info.param.name); });

// Pictures in the shapes real producers wrap them in.

QByteArray pngBytes(const QColor &color, QSize size = QSize(4, 3))
{
    // One flat colour, so that the pixel looked at later identifies the picture, whichever decoder
    // produced it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // QBuffer writes straight into bytes, which is therefore complete once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The JPEG counterpart of pngBytes. The format is lossy even for a flat colour, which is why the
// picture test allows a small difference in each channel.
QByteArray jpegBytes(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// A 2 × 2, 24-bit DIB: blue, green (bottom row), red, white (top row).
QByteArray dibBytes()
{
    QByteArray dib;
    // Appends the value lowest byte first, as DIB files store it: 40 becomes 28 00 00 00.
    auto put32 = [&dib](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            dib += char((v >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&dib](quint16 v) {
        dib += char(v & 0xFF);
        dib += char(v >> 8);
    };
    // The 40-byte header, in its fixed order: its own size, width, height, planes, bits per pixel,
    // compression, data size, horizontal and vertical pixels per metre, and two colour counts.
    put32(40);
    put32(2);
    // A positive height means the rows are stored from the bottom up, so the first row of data is
    // the lower one.
    put32(2);
    put16(1);
    put16(24);
    put32(0);
    // A row is 2 pixels of 3 bytes, 6 in all, padded to a multiple of 4, hence 8; two rows make
    // 16.
    put32(16);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // The length is passed because the literal contains zero bytes.
    dib += QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8); // BGR blue, green, padding
    dib += QByteArray("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8); // red, white, padding
    return dib;
}

// A metafile as the rich-edit control writes a pasted bitmap: one META_DIBSTRETCHBLT record.
QByteArray wmfWithDib()
{
    const QByteArray dib = dibBytes();
    QByteArray record;
    auto put32 = [&record](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            record += char((v >> (8 * i)) & 0xFF);
        }
    };
    auto put16 = [&record](quint16 v) {
        record += char(v & 0xFF);
        record += char(v >> 8);
    };
    // The record's size comes first, counts itself and is measured in 16-bit words. The fields
    // before the bitmap take 4 + 2 + 4 + 16 = 26 bytes and the bitmap 40 + 16 = 56, so 82 bytes
    // make 41 words.
    put32(quint32((26 + dib.size()) / 2));
    put16(0x0B41);
    put32(0x00CC0020); // SRCCOPY
    // The source's height, width, y, x, then the destination's, each last field first.
    for (const quint16 v : {2, 2, 0, 0, 2, 2, 0, 0}) {
        put16(v);
    }
    record += dib;
    QByteArray wmf;
    auto w16 = [&wmf](quint16 v) {
        wmf += char(v & 0xFF);
        wmf += char(v >> 8);
    };
    // The file header is 9 words: type, header size, version, file size as two words, object
    // count, largest record and an unused word.
    w16(1);
    w16(9);
    w16(0x0300);
    // Header, record and end record are 18 + 82 + 6 = 106 bytes, or 53 words. The record has to be
    // built first, since its length enters here.
    const quint32 total = quint32((18 + record.size() + 6) / 2);
    // The 32-bit size goes out as two words, the low one first.
    w16(total & 0xFFFF);
    w16(total >> 16);
    w16(0);
    w16(quint16(record.size() / 2));
    w16(0);
    w16(0);
    wmf += record;
    wmf += QByteArray("\x03\x00\x00\x00\x00\x00", 6); // META_EOF
    return wmf;
}

// Returns the last picture in the document, or a null image if it has none, and counts all of them
// when count is given.
QImage pictureOf(const QTextDocument &document, int *count = nullptr)
{
    QImage image;
    int pictures = 0;
    for (const auto &fragment : rtf_test::fragmentsOf(document)) {
        if (fragment.format.isImageFormat()) {
            // Neighbouring pictures with equal formats can share a fragment, in which each is one
            // character, so the length is added rather than 1.
            pictures += int(fragment.text.size());
            const QVariant resource = document.resource(
                QTextDocument::ImageResource, QUrl(fragment.format.toImageFormat().name()));
            // Drawn metafiles are kept as images, files' pictures as their bytes.
            image = resource.userType() == QMetaType::QImage
                ? resource.value<QImage>()
                : QImage::fromData(resource.toByteArray());
        }
    }
    if (count) {
        *count = pictures;
    }
    return image;
}

struct PictureCase
{
    const char *name;
    // The complete document, braces included, passed to the reader as it stands.
    QByteArray rtf;
    QColor color; // of the top-left pixel of the one picture expected
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray hex(const QByteArray &data)
{
    return data.toHex();
}

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class RtfReaderPictures : public testing::TestWithParam<PictureCase>
{ };

// Producers often store one picture twice, in a newer and an older form, so the count matters as
// much as the colour: two would mean that both copies were taken.
TEST_P(RtfReaderPictures, TakesExactlyOnePicture)
{
    const auto document = readDocument(GetParam().rtf);
    int count = 0;
    const QImage image = pictureOf(*document, &count);
    EXPECT_EQ(count, 1);
    // A null image has no pixel to look at, so the test stops before asking for one.
    ASSERT_FALSE(image.isNull());
    // The corner also checks the row order of the bitmaps: drawn upside down, dibBytes would show
    // blue here in place of red.
    const QColor pixel = image.pixelColor(0, 0);
    EXPECT_NEAR(pixel.red(), GetParam().color.red(), 10);
    EXPECT_NEAR(pixel.green(), GetParam().color.green(), 10);
    EXPECT_NEAR(pixel.blue(), GetParam().color.blue(), 10);
}

// Colours tell the candidates apart where it matters: in ShapeInstructionsPictureProperty only the
// pib picture is red, while fillBlip and the shape's result are blue. Two cases label the data
// with the wrong kind, so the reader has to look at the bytes. In BinaryData the number after \bin
// must equal the byte count after the single space, because raw bytes may include braces.
INSTANTIATE_TEST_SUITE_P(
    Producers, RtfReaderPictures,
    testing::Values(
        PictureCase{"PlainPngBlip",
                    "{\\rtf1 {\\pict\\pngblip\\picw4\\pich3 " + hex(pngBytes(kRed)) + "}}", kRed},
        PictureCase{"ShapePictureWithItsTwin",
                    "{\\rtf1 {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip "
                        + hex(pngBytes(kRed)) + "}}{\\nonshppict{\\pict\\wmetafile8 "
                        + hex(wmfWithDib()) + "}}}",
                    kRed},
        // Word tags each picture with a number after its kind; the picture goes on after it.
        PictureCase{"WordBlipTagInsideThePicture",
                    "{\\rtf1 {\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn "
                    "shapeType}{\\sv 75}}}\\picscalex100\\picscaley100\\picw106\\pich79"
                    "\\jpegblip\\bliptag1715174747{\\*\\blipuid 663b3e5b8e1f6c3d}"
                        + hex(jpegBytes(kBlue))
                        + "}}{\\nonshppict{\\pict\\wmetafile8"
                          "\\bliptag1715174747 0100090000}}}",
                    kBlue},
        PictureCase{"UndecodableShapePictureGivesWayToItsTwin",
                    "{\\rtf1 {\\*\\shppict{\\pict\\emfblip 0100000000}}{\\nonshppict{\\pict"
                    "\\wmetafile8 "
                        + hex(wmfWithDib()) + "}}}",
                    kRed},
        PictureCase{"ShapeInstructionsPictureProperty",
                    "{\\rtf1 {\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 75}}"
                    "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip "
                        + hex(pngBytes(kBlue)) + "}}}{\\sp{\\sn pib}{\\sv {\\pict\\jpegblip "
                        + hex(jpegBytes(kRed)) + "}}}}{\\shprslt{\\pict\\pngblip "
                        + hex(pngBytes(kBlue)) + "}}}}",
                    kRed},
        PictureCase{"ShapeResultWhenTheShapeHasNoPicture",
                    "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}"
                    "{\\shprslt{\\pict\\pngblip "
                        + hex(pngBytes(kBlue)) + "}}}}",
                    kBlue},
        PictureCase{"MetafileCarryingABitmap",
                    "{\\rtf1 {\\pict\\wmetafile8\\picw53\\pich53\\picwgoal30\\pichgoal30 "
                        + hex(wmfWithDib()) + "}}",
                    kRed},
        PictureCase{"DeviceIndependentBitmap",
                    "{\\rtf1 {\\pict\\dibitmap0\\picw2\\pich2 " + hex(dibBytes()) + "}}", kRed},
        PictureCase{"JpegLabelledPng", "{\\rtf1 {\\pict\\pngblip " + hex(jpegBytes(kBlue)) + "}}",
                    kBlue},
        PictureCase{"PngLabelledMetafile",
                    "{\\rtf1 {\\pict\\wmetafile8 " + hex(pngBytes(kBlue)) + "}}", kBlue},
        PictureCase{"BinaryData",
                    "{\\rtf1 {\\pict\\pngblip\\bin" + QByteArray::number(pngBytes(kRed).size())
                        + " " + pngBytes(kRed) + "}}",
                    kRed},
        PictureCase{"HexWithLineBreaksAndJunk",
                    "{\\rtf1 {\\pict\\pngblip\r\n"
                        + hex(pngBytes(kRed)).insert(10, "\r\n").insert(30, " \t") + "}}",
                    kRed},
        PictureCase{"ObjectResultPicture",
                    "{\\rtf1 {\\object\\objemb{\\*\\objclass PBrush}{\\*\\objdata 0105000002}"
                    "{\\result{\\pict\\wmetafile8 "
                        + hex(wmfWithDib()) + "}}}}",
                    kRed}),
    [](const testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

// The shown size comes from the goal size and the scale, not from the 4 × 3 pixels of the data.
TEST(RtfReader, PictureSizeFromGoalAndScale)
{
    const auto document = readDocument("{\\rtf1 {\\pict\\pngblip\\picwgoal1500\\pichgoal750"
                                       "\\picscalex50\\picscaley200 "
                                       + hex(pngBytes(kRed)) + "}}");
    const auto fragments = rtf_test::fragmentsOf(*document);
    // Guards the index below: an empty list would be read out of range.
    ASSERT_EQ(fragments.size(), 1u);
    const QTextImageFormat image = fragments[0].format.toImageFormat();
    // 1500 twips are 100 pixels, and 50 per cent of that is 50; 750 twips are 50 pixels, and 200
    // per cent gives 100.
    EXPECT_DOUBLE_EQ(image.width(), 50);
    EXPECT_DOUBLE_EQ(image.height(), 100);
}

TEST(RtfReader, UndecodablePicturesAreDropped)
{
    // Four broken pictures in different formats stand between two words: each has to vanish
    // without a placeholder and without taking the text after it along.
    const auto document = readDocument(
        fixture("{\\rtf1 до{\\pict\\pngblip 89504e470d0a1a0a0000}{\\pict\\emfblip 0100}"
                "{\\pict\\wmetafile8 0100090000}{\\pict\\macpict 1234}после}"));
    EXPECT_EQ(textOf(*document), QStringLiteral("допосле"));
}

} // namespace

namespace {

TEST(RtfReader, PicturesShareABoundedNumberOfPixels)
{
    // Each picture is 10 million pixels in a few kilobytes; the document takes 20 of them and
    // drops the rest rather than letting a small file fill the memory when painted.
    QImage big(4000, 2500, QImage::Format_Mono);
    // A single value at one bit per pixel compresses to almost nothing, which keeps the RTF small
    // despite the picture's dimensions.
    big.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    big.save(&buffer, "PNG");
    const QByteArray picture = "{\\pict\\pngblip " + png.toHex() + "}";
    // The 30 pictures are identical, and each still has to count against the limit.
    const auto document = readDocument("{\\rtf1 " + picture.repeated(30) + "}");
    int count = 0;
    pictureOf(*document, &count);
    // 20 pictures of 10 million pixels make 200 million; changing the reader's limit or the size
    // above changes this number.
    EXPECT_EQ(count, 20);
}

} // namespace
