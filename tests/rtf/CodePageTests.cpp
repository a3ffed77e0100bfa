// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The code pages RTF files declare map to ICU converters; unrelated numbers map to none.

#include "editor/rtf/CodePage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table below. A rejected code page leaves the bytes and text empty, because the
// test does not decode for it.
struct CodePageCase
{
    int codePage;
    const char *converter; // empty: not accepted
    // Read up to the terminating zero, so a row cannot hold a zero byte.
    const char *bytes;
    const char16_t *text;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would dump the raw
// bytes of the struct, pointers included.
void PrintTo(const CodePageCase &c, std::ostream *os)
{
    *os << c.codePage;
}

class RtfCodePages : public testing::TestWithParam<CodePageCase>
{ };

TEST_P(RtfCodePages, NameTheirConverterAndDecode)
{
    const CodePageCase &c = GetParam();
    EXPECT_STREQ(rtf::detail::codePageName(c.codePage), c.converter);
    // An empty name is just the terminator, so this is false for rejected code pages.
    if (*c.converter) {
        // A new decoder for each row keeps one code page's state out of the next.
        rtf::detail::CodePageDecoder decoder;
        QString text;
        decoder.decode(c.codePage, c.bytes, text);
        EXPECT_EQ(text, QString::fromUtf16(c.text));
    }
}

// In the 932 row the second character ends in 0x5C, a backslash in ASCII, so bytes decoded one at
// a time would give a wrong text.
INSTANTIATE_TEST_SUITE_P(
    Declared, RtfCodePages,
    testing::Values(CodePageCase{1251, "windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2", u"Привет"},
                    CodePageCase{1250, "windows-1250", "\x9e\xe1", u"žá"},
                    CodePageCase{1252, "windows-1252", "caf\xe9 \x80", u"café €"},
                    CodePageCase{866, "ibm-866", "\x8f\xe0\xa8", u"При"},
                    CodePageCase{932, "windows-932", "\x82\xa0\x83\x5c", u"あソ"},
                    CodePageCase{936, "windows-936", "\xb2\xe2\xca\xd4", u"测试"},
                    CodePageCase{65001, "UTF-8", "\xd0\x96\xd1\x91", u"Жё"},
                    CodePageCase{10000, "macintosh", "\x8a", u"ä"},
                    CodePageCase{10007, "x-mac-cyrillic", "\x80", u"А"},
                    CodePageCase{37, "", "", u""},    // EBCDIC: no RTF file means it
                    CodePageCase{50220, "", "", u""}, // ISO-2022-JP, stateful
                    CodePageCase{-5, "", "", u""}, CodePageCase{99999, "", "", u""}),
    [](const testing::TestParamInfo<CodePageCase> &info) {
        // GoogleTest allows no minus sign in a name, so -5 becomes cp0. Names must be unique: a
        // second negative number, or zero itself, would clash.
        return "cp" + std::to_string(info.param.codePage < 0 ? 0 : info.param.codePage);
    });

// The parameterised tests run as Declared/RtfCodePages, so this plain test does not mix two
// fixtures in one suite.
TEST(RtfCodePages, CharsetsOfFontsNameCodePages)
{
    EXPECT_EQ(rtf::detail::codePageOfCharset(204), 1251);
    EXPECT_EQ(rtf::detail::codePageOfCharset(238), 1250);
    EXPECT_EQ(rtf::detail::codePageOfCharset(128), 932);
    EXPECT_EQ(rtf::detail::codePageOfCharset(0), 0) << "ANSI: the document's code page";
    EXPECT_EQ(rtf::detail::codePageOfCharset(1), 0) << "default: the document's code page";
    EXPECT_EQ(rtf::detail::codePageOfCharset(2), 0) << "symbol fonts have none";
}

} // namespace
