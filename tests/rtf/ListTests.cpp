// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Number lists: the labels of list paragraphs come from the list table, as word processors show
// them, not from the text the producer wrote beside them for readers without lists (every case
// writes a wrong \listtext to show which one is read). What each case expects is what
// LibreOffice reads in the same file but where a case says otherwise.

#include "RtfTestSupport.h"

#include <QTextCursor>

namespace {

using rtf_test::fixture;
using rtf_test::readDocument;
using rtf_test::TextCase;
using rtf_test::textOf;

// A document with a list table of the given lists and overrides, then the body.
QByteArray withLists(const QByteArray &lists, const QByteArray &overrides, const QByteArray &body)
{
    // The body lands before the last brace, so its own groups must balance. The rest of the header
    // is there for the cases: code page 1251 decodes level texts written as \'hh bytes, \f0 is an
    // ordinary text font, and \f1 is a picture font that bullets can name.
    return fixture(QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 "
                              "Wingdings;}}{\\*\\listtable ")
                   + lists + "}{\\*\\listoverridetable " + overrides + "}" + body + "}");
}

// A level of the numbering style, with its text and the places of its numbers, from one.
#define LEVEL(nfc, text, numbers) \
    "{\\listlevel\\levelnfc" nfc "\\levelstartat1{\\leveltext " text ";}{\\levelnumbers " numbers \
    ";}}"
// The first byte of the text is its length: \'02 covers the number and the full stop. \'00 stands
// for the number of the outermost level, and \'01 in \levelnumbers says that it is the first
// character, so the first paragraph gets "1." and a tab. Since the placeholder names the outermost
// level, this suits only the first level of a list; a deeper one would show its parent's number.
#define DECIMAL LEVEL("0", "\\'02\\'00.", "\\'01")

// Labels are part of the expected text: a tab parts them from the paragraph unless \levelfollow
// says otherwise, and a newline parts paragraphs. In the case of three levels, \'06\'00.\'01.\'02.
// is six characters, three numbers each with a full stop, so d reads 1.b.1.; then e raises the
// first level to 2 and both levels below start again, giving 2.a) and 2.a.1. In the old style case
// the count runs on through the plain paragraph, from (3) to IV, while the \pnlvlcont paragraph
// has no label and takes no number, so the next is e, the fifth letter.
const TextCase kCases[] = {
    {"DecimalFromTheTable",
     withLists("{\\list" DECIMAL "\\listid7}", "{\\listoverride\\listid7\\ls1}",
               "\\pard\\ls1{\\listtext 9.\\tab}раз\\par\\pard\\ls1{\\listtext 9.\\tab}два\\par"),
     QStringLiteral("1.\tраз\n2.\tдва")},
    {"RomanAndLetterStyles",
     withLists(
         "{\\list" LEVEL("1", "\\'02\\'00.",
                         "\\'01") "\\listid1}"
                                  "{\\list" LEVEL(
                                      "2", "\\'02\\'00)",
                                      "\\'01") "\\listid2}"
                                               "{\\list" LEVEL(
                                                   "3", "\\'02\\'00.",
                                                   "\\'01") "\\listid3}"
                                                            "{\\list" LEVEL(
                                                                "4", "\\'03(\\'00)",
                                                                "\\'02") "\\listid4}"
                                                                         "{\\list" LEVEL(
                                                                             "22", "\\'01\\'00",
                                                                             "\\'01") "\\listid5}",
         "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
         "{\\listoverride\\listid3\\ls3}{\\listoverride\\listid4\\ls4}"
         "{\\listoverride\\listid5\\ls5}",
         "\\pard\\ls1 a\\par\\ls1 b\\par\\ls1 c\\par\\ls1 d\\par"
         "\\ls2 e\\par\\ls2 f\\par\\ls2 g\\par\\ls2 h\\par"
         "\\ls3 i\\par\\ls3 j\\par\\ls4 k\\par\\ls4 l\\par\\ls5 m\\par"),
     QStringLiteral("I.\ta\nII.\tb\nIII.\tc\nIV.\td\ni)\te\nii)\tf\niii)\tg\niv)\th\nA.\ti\nB.\t"
                    "j\n(a)\tk\n(b)\tl\n01\tm")},
    {"LettersAfterZRepeat",
     withLists("{\\list{\\listlevel\\levelnfc3\\levelstartat26{\\leveltext \\'02\\'00.;}"
               "{\\levelnumbers \\'01;}}\\listid1}",
               "{\\listoverride\\listid1\\ls1}", "\\pard\\ls1 a\\par\\ls1 b\\par\\ls1 c\\par"),
     QStringLiteral("Z.\ta\nAA.\tb\nBB.\tc")},
    // Without a start value a list counts from zero.
    {"StartValue",
     withLists("{\\list{\\listlevel\\levelnfc0\\levelstartat5{\\leveltext \\'02\\'00.;}"
               "{\\levelnumbers \\'01;}}\\listid1}{\\list{\\listlevel\\levelnfc0{\\leveltext "
               "\\'02\\'00.;}{\\levelnumbers \\'01;}}\\listid2}",
               "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}",
               "\\pard\\ls1 a\\par\\ls1 b\\par\\ls2 c\\par"),
     QStringLiteral("5.\ta\n6.\tb\n0.\tc")},
    {"LevelsNameTheNumbersAboveAndRestartBelowThem",
     withLists("{\\list" DECIMAL LEVEL("4", "\\'04\\'00.\\'01)", "\\'01\\'03")
                   LEVEL("0", "\\'06\\'00.\\'01.\\'02.", "\\'01\\'03\\'05") "\\listid1}",
               "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1 a\\par\\ls1\\ilvl1 b\\par\\ls1\\ilvl1 c\\par\\ls1\\ilvl2 d\\par"
               "\\pard\\ls1 e\\par\\ls1\\ilvl1 f\\par\\ls1\\ilvl2 g\\par\\pard конец\\par"),
     QStringLiteral("1.\ta\n1.a)\tb\n1.b)\tc\n1.b.1.\td\n2.\te\n2.a)\tf\n2.a.1.\tg\nконец")},
    // The office suite ignores \levelnorestart; word processors that write it do not.
    {"NoRestartKeepsCounting",
     withLists("{\\list" DECIMAL "{\\listlevel\\levelnfc0\\levelstartat1\\levelnorestart"
               "{\\leveltext \\'02\\'01.;}{\\levelnumbers \\'01;}}\\listid1}",
               "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1 a\\par\\ls1\\ilvl1 b\\par\\pard\\ls1 c\\par\\ls1\\ilvl1 d\\par\\pard "
               "конец\\par"),
     QStringLiteral("1.\ta\n1.\tb\n2.\tc\n2.\td\nконец")},
    {"NumbersContinueAfterOtherParagraphs",
     withLists("{\\list" DECIMAL "\\listid1}", "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1 a\\par\\pard просто\\par\\pard\\ls1 b\\par"),
     QStringLiteral("1.\ta\nпросто\n2.\tb")},
    {"OverridesOfOneListContinueItsNumbers",
     withLists("{\\list" DECIMAL "\\listid1}",
               "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid1\\ls2}",
               "\\pard\\ls1 a\\par\\ls1 b\\par\\pard\\ls2 c\\par\\pard конец\\par"),
     QStringLiteral("1.\ta\n2.\tb\n3.\tc\nконец")},
    // The office suite ignores an override's start value; word processors that write them do not.
    {"AnOverrideThatRestartsCountsOnItsOwn",
     withLists("{\\list" DECIMAL "\\listid1}",
               "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid1\\listoverridecount1"
               "{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls2}",
               "\\pard\\ls1 a\\par\\ls2 b\\par\\ls2 c\\par\\ls1 d\\par\\pard конец\\par"),
     QStringLiteral("1.\ta\n7.\tb\n8.\tc\n2.\td\nконец")},
    {"AnOverridesFormatReplacesTheLevel",
     withLists("{\\list" DECIMAL "\\listid1}",
               "{\\listoverride\\listid1\\listoverridecount1{\\lfolevel\\listoverrideformat"
               "{\\listlevel\\levelnfc1\\levelstartat1{\\leveltext \\'02\\'00:;}"
               "{\\levelnumbers \\'01;}}}\\ls1}",
               "\\pard\\ls1 a\\par\\ls1 b\\par"),
     QStringLiteral("I:\ta\nII:\tb")},
    {"BulletsAreTheLevelsStandardOnes",
     withLists("{\\list{\\listlevel\\levelnfc23{\\leveltext \\'01\\u-3929 ?;}{\\levelnumbers ;}"
               "\\f1}{\\listlevel\\levelnfc23{\\leveltext \\'01o;}{\\levelnumbers ;}}"
               "{\\listlevel\\levelnfc23{\\leveltext \\'01\\u9679 ?;}{\\levelnumbers ;}}"
               "{\\listlevel\\levelnfc23{\\leveltext \\'01-;}{\\levelnumbers ;}}\\listid1}",
               "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1{\\listtext\\f1 \\u-3929 ?\\tab}a\\par\\ls1\\ilvl1 b\\par"
               "\\ls1\\ilvl2 c\\par\\ls1\\ilvl3 d\\par"),
     QStringLiteral("•\ta\n◦\tb\n▪\tc\n•\td")},
    // The office suite writes a blank after every label in its text, though it shows none here.
    {"WhatFollowsTheLabel",
     withLists("{\\list{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow1{\\leveltext "
               "\\'02\\'00.;}{\\levelnumbers \\'01;}}\\listid1}{\\list{\\listlevel\\levelnfc0"
               "\\levelstartat1\\levelfollow2{\\leveltext \\'02\\'00.;}{\\levelnumbers "
               "\\'01;}}\\listid2}",
               "{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}",
               "\\pard\\ls1 a\\par\\ls2 b\\par"),
     QStringLiteral("1. a\n1.b")},
    {"TextAroundTheNumberInTheDocumentsCodePage",
     withLists(
         "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext \\'07\\'c3\\'eb\\'e0\\'e2\\'e0 "
         "\\'00;}{\\levelnumbers \\'07;}}\\listid1}",
         "{\\listoverride\\listid1\\ls1}", "\\pard\\ls1 текст\\par"),
     QStringLiteral("Глава 1\tтекст")},
    {"NoNumberStyleKeepsTheTextAround",
     withLists("{\\list" DECIMAL LEVEL("255", "\\'02\\'01.", "\\'01") "\\listid1}",
               "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1 a\\par\\ls1\\ilvl1 b\\par\\pard конец\\par"),
     QStringLiteral("1.\ta\n.\tb\nконец")},
    {"AListTheDocumentDoesNotDefineNumbersNothing",
     fixture("{\\rtf1 {\\listtext 10.\\tab}\\pard\\ls23 Итоги\\par}"), QStringLiteral("Итоги")},
    // The office suite shows no label here at all.
    {"WithoutAListTheProducersLabelStays",
     withLists("{\\list" DECIMAL "\\listid1}", "{\\listoverride\\listid1\\ls1}",
               "\\pard{\\listtext 4)\\tab}a\\par\\pard\\ls0{\\pntext 5)\\tab}b\\par"),
     QStringLiteral("4)\ta\n5)\tb")},
    {"ListZeroWhenTheTableDefinesIt",
     withLists("{\\list" DECIMAL "\\listid1}", "{\\listoverride\\listid1\\ls0}",
               "\\pard\\ls0{\\listtext 4)\\tab}a\\par"),
     QStringLiteral("1.\ta")},
    {"ListParagraphsInTableCells",
     withLists("{\\list" DECIMAL "\\listid1}", "{\\listoverride\\listid1\\ls1}",
               "\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\ls1 a\\cell\\pard\\intbl\\ls1 b\\cell"
               "\\row"),
     QStringLiteral("\n1.\ta\n2.\tb\n")},
    // The office suite numbers every such paragraph in the style of the first.
    {"OldStyleBulletsAndNumbers",
     fixture(
         "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}"
         "\\pard{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}а\\par"
         "\\pard{\\pntext 9)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxtb (}"
         "{\\pntxta )}}б\\par\\pard просто\\par"
         "\\pard{\\pntext 9)\\tab}{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxtb Глава }{\\pntxta .}}в\\par"
         "\\pard{\\pntext 9)\\tab}{\\*\\pn\\pnlvlcont}г\\par"
         "\\pard{\\pntext 9)\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}д\\par}"),
     QStringLiteral("•\tа\n(3)\tб\nпросто\nГлава IV.\tв\nг\ne)\tд")},
    {"TheLastParagraph",
     withLists("{\\list" DECIMAL "\\listid1}", "{\\listoverride\\listid1\\ls1}",
               "\\pard\\ls1{\\listtext 3.\\tab}a"),
     QStringLiteral("1.\ta")},
};

// Adds nothing to the parameter. Its instances run as Lists/RtfReaderLists, which leaves the bare
// name free for the plain tests below.
class RtfReaderLists : public testing::TestWithParam<TextCase>
{ };

// Each case is checked twice: as read from its own bytes, and again after the result is written
// out and read back.
TEST_P(RtfReaderLists, LabelsComeFromTheListTable)
{
    const auto document = readDocument(GetParam().rtf);
    EXPECT_EQ(textOf(*document), GetParam().text);
    // The labels are text: they are written and read again as they are.
    QTextDocument again;
    // A failed read ends the case here, since comparing the second document would then say nothing
    // about the labels.
    ASSERT_TRUE(rtf::read(rtf::write(*document), again));
    // Held against the first reading, not the case's text, so this shows only what the round trip
    // changes: a label lost on the way, or one added again before the written one, makes the two
    // differ.
    EXPECT_EQ(textOf(again), textOf(*document));
}

// The whole array is taken, so a new row in kCases runs without being listed here.
INSTANTIATE_TEST_SUITE_P(Lists, RtfReaderLists, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TextCase> &info) {
                             // The name becomes part of the test's name, so each row needs a
                             // unique one made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A level text of 255 numbers, each thirty letters long, would give every paragraph a label of
// 7 650 characters: a file of a few kilobytes a document of gigabytes.
TEST(RtfReaderLists, ALabelIsCutAtAHundredCharacters)
{
    // The length byte of the level text: 255 is the most that one byte can state, and so the most
    // numbers a level text can hold.
    QByteArray text = "\\'ff";
    QByteArray places;
    for (int i = 0; i < 255; ++i) {
        text += "\\'00";
        // Places count from one and run from \'01 to \'ff. An \'hh escape takes exactly two hex
        // digits, so 1 must be padded to 01, or the escape would swallow the character after it.
        places += "\\'" + QByteArray::number(i + 1, 16).rightJustified(2, '0');
    }
    // Letters repeat after Z, so 780, which is 30 times 26, is written as thirty Zs, and 255 of
    // them make the 7 650 characters. The next paragraph is number 781, thirty-one As, so the
    // later labels would be longer still. Three paragraphs show that the cut applies to each label
    // and not just to the first.
    const auto document = readDocument(
        withLists("{\\list{\\listlevel\\levelnfc3\\levelstartat780{\\leveltext " + text
                      + ";}{\\levelnumbers " + places + ";}}\\listid1}",
                  "{\\listoverride\\listid1\\ls1}", QByteArray("\\pard\\ls1 a\\par").repeated(3)));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A hundred characters of label, the tab after it and the letter a make 102. A block's
        // text does not include its paragraph separator.
        EXPECT_LE(block.text().size(), 102) << block.text().left(40).toStdString();
    }
    // The limit above would also hold if the label were dropped altogether. This shows that it is
    // still there and begins with the whole of its first number.
    EXPECT_TRUE(document->begin().text().startsWith(QString(30, QLatin1Char('Z'))));
}

// The bullet could take its look from three places: the level's own \f1, the \listtext group with
// \f1\fs16, or the paragraph's text. The test expects the last, as a standard bullet character
// drawn in a picture font would come out as some other sign.
TEST(RtfReaderLists, ALabelLooksLikeItsTextNotLikeAPictureFontsBullet)
{
    const auto document = readDocument(
        withLists("{\\list{\\listlevel\\levelnfc23{\\leveltext \\'01\\u-3929 ?;}"
                  "{\\levelnumbers ;}\\f1}\\listid1}",
                  "{\\listoverride\\listid1\\ls1}",
                  "\\pard\\ls1{\\listtext\\f1\\fs16 \\u-3929 ?\\tab}\\f0\\fs28\\b пункт\\par"));
    QTextCursor cursor(document->begin());
    // QTextCursor::charFormat describes the character before the cursor, so one step forward makes
    // it the format of the bullet, the first character of the block.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
    // \fs counts half points: 28 is 14 points, while the \fs16 of the \listtext group would give
    // 8.
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 14);
    // Only the text after the label is bold in the source, so the weight too must have come from
    // there.
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
