// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <string_view>

struct UConverter;

namespace rtf::detail {

// The ICU converter name for a Windows code page number (1251 -> "windows-1251"), or an empty
// string when ICU knows no converter for it.
const char *codePageName(int codePage);

// The code page that an RTF font charset (\fcharsetN) implies, or 0 when the charset says
// "the document's code page" (ANSI, default, and the ones with no code page of their own).
int codePageOfCharset(int charset);

// Decodes text bytes of many code pages through ICU, caching one converter per code page.
// Single-byte code pages go through a 256-entry table, which keeps ASCII-heavy text cheap.
class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    // True when every byte of the code page stands for one character on its own.
    bool isSingleByte(int codePage);
    // The character of one byte in a single-byte code page.
    QChar byteToChar(int codePage, unsigned char byte);
    // Appends the decoded bytes; invalid sequences become U+FFFD.
    void decode(int codePage, std::string_view bytes, QString &out);

private:
    struct Entry
    {
        UConverter *converter = nullptr;
        bool singleByte = true;
        std::array<char16_t, 256> table{};
    };
    Entry &entry(int codePage);

    std::map<int, std::unique_ptr<Entry>> m_entries;
    int m_lastCodePage = -1;
    Entry *m_last = nullptr;
};

// The character that a byte of the Symbol font shows: Greek letters, mathematical signs,
// arrows and the bullet; 0 for the bytes the font leaves empty.
char16_t symbolFontChar(unsigned char byte);

// The windows-1251 byte of a character, or 0 when the code page has none. Used for the \'hh
// fallback that older readers show instead of \uN.
unsigned char toWindows1251(char16_t c);

} // namespace rtf::detail
