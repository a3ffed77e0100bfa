// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Malformed RTF never crashes, hangs or takes memory without bound: every case is read, and the
// text around the damage survives where there is any. Inputs the fuzzer found are at the end.

#include "RtfTestSupport.h"

using rtf_test::fixture;

#include <ostream>

namespace {

struct MalformedCase
{
    const char *name;
    QByteArray rtf;
    QString contains; // text that must survive, if any
};

void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray repeated(const char *piece, int count)
{
    return QByteArray(piece).repeated(count);
}

// A DIB header that claims a huge bitmap while holding a few bytes.
QByteArray hugeDibHex()
{
    QByteArray dib("\x28\0\0\0\x60\xEA\0\0\x60\xEA\0\0\x01\0\x18\0", 16);
    dib += QByteArray(24, '\0');
    dib += QByteArray(16, '\x7F');
    return dib.toHex();
}

// A list whose level text is 255 numbers of the level, each thirty letters long.
QByteArray longestLevelText()
{
    QByteArray text = "\\'ff";
    QByteArray places;
    for (int i = 1; i <= 255; ++i) {
        text += "\\'00";
        places += "\\'" + QByteArray::number(i, 16).rightJustified(2, '0');
    }
    return "{\\*\\listtable{\\list{\\listlevel\\levelnfc3\\levelstartat780{\\leveltext " + text
        + ";}{\\levelnumbers " + places
        + ";}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
}

const MalformedCase kCases[] = {
    {"UnclosedGroups", fixture("{\\rtf1 {\\b {{{ текст"), QStringLiteral("текст")},
    {"ExtraClosingBraces", fixture("{\\rtf1 {{текст}}}}}}}} после"), QStringLiteral("текст")},
    {"HundredThousandDeepGroups",
     fixture("{\\rtf1 " + repeated("{", 100000) + "глубоко" + repeated("}", 100000) + " мелко}"),
     QStringLiteral("глубоко мелко")},
    {"HundredThousandOpenGroups", fixture("{\\rtf1 " + repeated("{\\b ", 100000) + "x"),
     QStringLiteral("x")},
    {"DeepGroupsInsideASkippedDestination",
     fixture("{\\rtf1 {\\*\\unknown " + repeated("{", 100000) + "} текст}"), QString()},
    {"DeepGroupsInsideAPicture",
     fixture("{\\rtf1 {\\pict " + repeated("{\\pict ", 50000) + "}текст}"), QString()},
    {"HugeBin", fixture("{\\rtf1 до\\bin99999999999 abc}"), QStringLiteral("до")},
    {"HugeBinInSkippedGroup", fixture("{\\rtf1 {\\*\\x \\bin2147483647 }}"), QString()},
    {"NegativeBin", fixture("{\\rtf1 {\\pict\\bin-5 abc}текст}"), QStringLiteral("текст")},
    {"BinHidingBraces", fixture("{\\rtf1 {\\*\\objdata \\bin4 }}}}}текст}"),
     QStringLiteral("текст")},
    {"BadHexInText", fixture("{\\rtf1 a\\'zzb\\'4 c\\'}"), QStringLiteral("azzb")},
    {"BadHexInPicture", fixture("{\\rtf1 {\\pict\\pngblip zz89 50 4g 4e xx}текст}"),
     QStringLiteral("текст")},
    {"TruncatedAfterBackslash", fixture("{\\rtf1 текст\\"), QStringLiteral("текст")},
    {"TruncatedHex", fixture("{\\rtf1 текст\\'4"), QStringLiteral("текст")},
    {"TruncatedWord", fixture("{\\rtf1 текст\\pard\\li-"), QStringLiteral("текст")},
    {"BogusUnicode",
     fixture("{\\rtf1 \\u99999999999?\\u-99999?\\u?\\u0 \\u65535?\\u-1?\\u8232?\\u8233?\\u65532?"
             "\\u64976?текст}"),
     QStringLiteral("текст")},
    {"HugeUnicodeSkip", fixture("{\\rtf1 {\\uc999999999\\u1046 abc} текст}"),
     QStringLiteral("текст")},
    {"NegativeUnicodeSkip", fixture("{\\rtf1 \\uc-5\\u1046 text}"), QStringLiteral("Жtext")},
    {"MissingTables", fixture("{\\rtf1 \\f5\\cf7\\highlight9\\cb3\\chcbpat1 текст}"),
     QStringLiteral("текст")},
    {"ColourTableWithoutEntries", fixture("{\\rtf1{\\colortbl}\\cf1 текст}"),
     QStringLiteral("текст")},
    {"FontTableWithoutNames",
     fixture("{\\rtf1{\\fonttbl{\\f0}{\\f1\\fcharset204}\\f2;}\\f1 текст}"),
     QStringLiteral("текст")},
    {"NegativeAndHugeSizes",
     fixture("{\\rtf1 \\fs-20\\fs0\\fs99999999999\\li-99999999\\ri99999999999\\fi-2147483648"
             "\\picwgoal-5 текст}"),
     QStringLiteral("текст")},
    {"NegativePictureSizes",
     fixture("{\\rtf1 {\\pict\\pngblip\\picw-5\\pich-7\\picwgoal-100\\pichgoal0\\picscalex-50"
             "\\picscaley99999 00}текст}"),
     QStringLiteral("текст")},
    {"HugeBitmapHeader", fixture("{\\rtf1 {\\pict\\dibitmap0 " + hugeDibHex() + "}текст}"),
     QStringLiteral("текст")},
    {"MetafileWithLyingRecordSizes",
     fixture("{\\rtf1 {\\pict\\wmetafile8 0100090000030000000000000000ffffff7f410b}текст}"),
     QStringLiteral("текст")},
    {"NulBytesInText", fixture(QByteArray("{\\rtf1 а\0б\0\0в}", 17)), QString()},
    {"ControlWordLongerThanAllowed",
     fixture("{\\rtf1 \\" + repeated("a", 100000) + "123456789012345 текст}"),
     QStringLiteral("текст")},
    {"OnlyTheHeader", fixture("{\\rtf"), QString()},
    {"SkipDestinationInTheRootGroup", fixture("{\\rtf1\\stylesheet текст}"),
     QStringLiteral("текст")},
    {"HeaderInsideAHeader", fixture("{\\rtf1 {\\header {\\footer a}b}текст}"),
     QStringLiteral("текст")},
    {"UnknownCodePages",
     fixture("{\\rtf1\\ansi\\ansicpg37\\'c1 {\\fonttbl{\\f0\\cpg99999 x;}}\\f0 текст}"),
     QStringLiteral("текст")},
    {"ManyParagraphMarks", fixture("{\\rtf1 " + repeated("\\par", 20000) + "текст}"),
     QStringLiteral("текст")},
    // Field instructions are read only as far as a symbol's needs; fonts are found by name.
    {"HugeFieldInstruction",
     fixture("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 65 " + repeated("\\\\f x ", 200000)
             + "}{\\fldrslt}}текст}"),
     QStringLiteral("Aтекст")},
    {"ManyFontsAndSymbolFieldsNamingThem",
     fixture("{\\rtf1 {\\fonttbl" + repeated("{\\f1 Wingdings;}", 20000) + "}"
             + repeated("{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt}}", 20000)
             + "текст}"),
     QStringLiteral("JJтекст")},
    {"SymbolFieldsBrokenEveryWay",
     fixture("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Wing}{\\fldrslt}}"
             "{\\field{\\*\\fldinst SYMBOL -5 \\\\s -99999999999}{\\fldrslt}}"
             "{\\field{\\*\\fldinst SYMBOL 0x \\\\s}}{\\field{\\*\\fldinst SYMBOL 0xD800 \\\\u}}"
             "{\\field{\\*\\fldinst SYMBOL 66 {\\field{\\*\\fldinst SYMBOL 67}}}}"
             "{\\*\\fldinst SYMBOL 68}\\fldinst SYMBOL 69 текст}"),
     QStringLiteral("AB")},
    {"NoteNumbersOutOfEveryRange",
     fixture("{\\rtf1\\ftnstart99999\\ftnnruc a\\chftn\\chftn{\\footnote\\ftnalt}\\aftnnchi"
             "\\aftnstart-5 b"
             + repeated("\\chftn{\\footnote\\ftnalt}", 20000) + "\\chftn{\\footnote\\ftnalt"),
     QStringLiteral("a")},
    // Tables that would cost time or memory far beyond their size if read naively.
    {"CellParagraphsThatNoRowEnds",
     fixture("{\\rtf1 " + repeated("\\intbl x\\par", 100000) + "текст}"), QStringLiteral("текст")},
    {"CellMergedDownAHundredThousandRows",
     fixture("{\\rtf1 \\trowd\\clvmgf\\cellx1000\\intbl a\\cell\\row"
             + repeated("\\trowd\\clvmrg\\cellx1000\\intbl\\cell\\row", 100000) + "текст}"),
     QStringLiteral("текст")},
    // List tables that would number without end or refer to what is not there.
    {"HugeListNumbersAndLevels",
     fixture("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc3\\levelstartat2147483647"
             "{\\leveltext \\'ff\\'00\\'08\\'07;}{\\levelnumbers \\'01\\'02\\'03\\'ff\\'00;}}"
             "\\listid-2147483648}}{\\*\\listoverridetable{\\listoverride\\listid-2147483648"
             "\\ls2147483647}}\\pard\\ls2147483647\\ilvl2147483647 а\\par\\ls2147483647\\ilvl-9 "
             "б\\par\\ls-1 текст}"),
     QStringLiteral("текст")},
    {"ListTablesInsideListTables",
     fixture("{\\rtf1{\\*\\listtable{\\list{\\*\\listtable{\\list\\listid1}}{\\listlevel"
             "{\\listlevel{\\list\\listid1}{\\leveltext{\\leveltext \\'01\\'00;}}}}\\listid1}}"
             "{\\*\\listoverridetable{\\listoverride\\listid1{\\listoverride\\listid1\\ls1}"
             "{\\lfolevel{\\lfolevel\\listoverrideformat{\\listlevel\\listoverridestartat}}}\\ls1}}"
             "\\pard\\ls1 текст}"),
     QStringLiteral("текст")},
    {"TwentyThousandOverridesAndParagraphs",
     fixture("{\\rtf1{\\*\\listtable{\\list"
             + repeated("{\\listlevel\\levelnfc3{\\leveltext \\'12\\'00\\'01\\'02\\'03\\'04\\'05"
                        "\\'06\\'07\\'08;}{\\levelnumbers \\'01\\'02\\'03\\'04\\'05\\'06\\'07\\'08"
                        "\\'09;}}",
                        20)
             + "\\listid1}}{\\*\\listoverridetable"
             + repeated("{\\listoverride\\listid1\\listoverridecount9"
                            + repeated("{\\lfolevel\\listoverridestartat\\levelstartat5}", 12)
                            + "\\ls1}",
                        20000)
             + "}" + repeated("\\pard\\ls1\\ilvl8 а\\par", 20000) + "текст}"),
     QStringLiteral("текст")},
    {"HundredThousandParagraphsOfTheLongestLabel",
     fixture("{\\rtf1" + longestLevelText() + repeated("\\pard\\ls1 а\\par", 100000) + "текст}"),
     QStringLiteral("текст")},
    {"OldNumberingsWithHugeTextsAndNumbers",
     fixture("{\\rtf1 "
             + repeated("\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart2147483647{\\pntxtb "
                            + repeated("ж", 1000) + "}{\\pntxta {\\pntxta x}}}а\\par",
                        2000)
             + "{\\*\\pn{\\*\\pn\\pnlvlblt}}текст}"),
     QStringLiteral("текст")},
    {"OneWideRowAndManyNarrowOnes",
     fixture("{\\rtf1 \\trowd\\intbl " + repeated("\\cell", 1000) + "\\row"
             + repeated("\\trowd\\intbl a\\cell\\row", 20000) + "текст}"),
     QStringLiteral("текст")},
};

class RtfMalformed : public testing::TestWithParam<MalformedCase>
{ };

TEST_P(RtfMalformed, IsReadWithoutHarm)
{
    QTextDocument document;
    QString error;
    ASSERT_TRUE(rtf::read(GetParam().rtf, document, &error)) << error.toStdString();
    EXPECT_TRUE(document.toPlainText().contains(GetParam().contains))
        << document.toPlainText().toStdString();
    // Whatever was read can be written and read again.
    QTextDocument again;
    ASSERT_TRUE(rtf::read(rtf::write(document), again));
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
}

INSTANTIATE_TEST_SUITE_P(Inputs, RtfMalformed, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MalformedCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// Inputs the fuzzer found, each reduced to its core. They hold the fuzz target's invariants:
// read, written and read again, the text is the same, and writing that gives the same bytes.
struct FuzzCase
{
    const char *name;
    QByteArray rtf;
};

void PrintTo(const FuzzCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfFuzzFound : public testing::TestWithParam<FuzzCase>
{ };

TEST_P(RtfFuzzFound, KeepsTheRoundTripInvariants)
{
    QTextDocument document;
    ASSERT_TRUE(rtf::read(GetParam().rtf, document));
    const QByteArray written = rtf::write(document);
    QTextDocument again;
    ASSERT_TRUE(rtf::read(written, again));
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(rtf::write(again), written);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfFuzzFound,
    testing::Values(
        // A soft hyphen in a font name was written as \- and lost when read back.
        FuzzCase{"SoftHyphenInAFontName", QByteArrayLiteral("{\\rtf{\\fonttbl\\f\\'ad\\f")},
        // The same for the body's other special characters and for a semicolon, which ends a
        // font name.
        FuzzCase{"SpecialCharactersInFontNames",
                 QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f0 a\\~b\\_c\\'3bd\\tab e;}{\\f1 "
                                   "\\u1046?\\'3b;}}\\f0 x\\f1 y}")},
        // A font table that names a font the Symbol font after text in it was read: written
        // in that font, the text read back as Greek letters.
        FuzzCase{"SymbolFontDeclaredAfterItsText",
                 QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f1 Times;}}\\f1 abc "
                                   "{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 def}")},
        // A cell one twip wide beside one at the widest edge read: the narrow cell was given a
        // width, which pushed the last edge past what a reading keeps, so each save moved it.
        FuzzCase{"CellEdgesPastTheWidestKept",
                 QByteArrayLiteral("{\\rtf1\\trowd\\cellx100\\cellx101\\cellx126720 "
                                   "a\\cell b\\cell c\\cell\\row}")},
        // A metafile shown scaled: its size in hundredths of a millimetre, worked out from the
        // shown size rather than the twips written, came out one less at the next save.
        FuzzCase{"MetafileShownScaled",
                 QByteArrayLiteral("{\\rtf1{\\pict\\picscalex32\\picscaley32\\picwgoal9840"
                                   "\\pichgoal4920\\wmetafile8 01000900000318000000010007000000"
                                   "0000050000000c026400c800070000001b04640064000000000003000000"
                                   "0000}}")}),
    [](const testing::TestParamInfo<FuzzCase> &info) { return std::string(info.param.name); });

} // namespace
