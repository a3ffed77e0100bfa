// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "CodePage.h"

#include <unicode/ucnv.h>

#include <mutex>

namespace rtf::detail {

namespace {

// Turns the bytes of RTF text into UTF-16 and maps single characters back to Windows-1251. A font
// charset number becomes a code page number, the number becomes an ICU converter name, and the
// decoder opens one converter per code page and keeps it until it is destroyed. Single-byte pages
// are read through a 256-entry table filled when the page is first used; multi-byte pages go
// through ICU as whole runs. The name cache is shared by the whole program behind a mutex, while
// the decoder's cache has no lock. The symbol font has its own fixed table and needs no converter.
struct NamedCodePage
{
    int codePage;
    const char *name;
};

// Code pages whose ICU names do not follow the "windows-N" or "ibm-N" pattern. The Mac
// Japanese, Chinese and Korean pages are read with their nearest Windows relative.
constexpr NamedCodePage kNamedCodePages[] = {
    {65001, "UTF-8"},
    {10000, "macintosh"},
    {10001, "Shift_JIS"},
    {10002, "Big5"},
    {10003, "EUC-KR"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "GB2312"},
    {10029, "x-mac-centraleurroman"},
    {10079, "x-mac-icelandic"},
    {10081, "x-mac-turkish"},
    {20127, "US-ASCII"},
    {20866, "KOI8-R"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"},
    {1361, "windows-949"},
};

// Asks ICU by opening the converter and closing it at once, so nothing is left to release. ICU
// warnings count as success; only a real error or a null converter gives false.
bool converterExists(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    if (converter) {
        ucnv_close(converter);
    }
    return U_SUCCESS(status) && converter;
}

} // namespace

// Returns the ICU name, or an empty string for a page that is not accepted or that ICU cannot
// open; never null. Callers test the first character and choose their own fallback.
const char *codePageName(int codePage)
{
    // The names are kept for the program's lifetime, so callers may hold the pointer.
    static std::mutex mutex;
    // Map nodes do not move when others are added and entries are never changed or erased, which
    // keeps every returned pointer valid. A container that relocates its elements would break
    // this.
    static std::map<int, std::string> names;
    const std::lock_guard lock(mutex);
    const auto found = names.find(codePage);
    if (found != names.end()) {
        return found->second.c_str();
    }
    std::string name;
    // The search runs on after a match, so a number listed twice would take its last row. Names
    // from this table are not tried with ICU here; the decoder copes with one that fails to open.
    for (const NamedCodePage &named : kNamedCodePages) {
        if (named.codePage == codePage) {
            name = named.name;
        }
    }
    // Only the Windows and DOS code pages that RTF files declare: an arbitrary number must not
    // pick an unrelated converter (EBCDIC, stateful ISO-2022) by its ICU alias.
    const bool windows = codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949
        || codePage == 950 || (codePage >= 1250 && codePage <= 1258);
    const bool dos = codePage == 437 || codePage == 737 || codePage == 775 || codePage == 850
        || codePage == 852 || codePage == 855 || codePage == 857
        || (codePage >= 860 && codePage <= 866) || codePage == 869;
    if (name.empty() && (windows || dos)) {
        // 1251 gives "windows-1251" and 866 gives "ibm-866".
        const std::string candidate = (windows ? "windows-" : "ibm-") + std::to_string(codePage);
        if (converterExists(candidate.c_str())) {
            name = candidate;
        }
    }
    // An empty name is stored too, so an unknown page is looked up only once.
    return names.emplace(codePage, name).first->second.c_str();
}

// Returns 0 for a charset without an entry here, including charset 0. A result need not have a
// converter name: 10004 has none, so the decoder reads it as windows-1252.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

CodePageDecoder::CodePageDecoder() = default;

// The converters are raw ICU handles owned by the entries, so they must be closed here; an entry
// whose converter failed to open holds null.
CodePageDecoder::~CodePageDecoder()
{
    for (auto &[codePage, entry] : m_entries) {
        if (entry->converter) {
            ucnv_close(entry->converter);
        }
    }
}

// Finds or builds the entry for a page. Text tends to stay on one page, so the last entry is
// remembered and the map lookup skipped. Every public call may change this cache and the
// converters' state, so threads must not share a decoder without a lock.
CodePageDecoder::Entry &CodePageDecoder::entry(int codePage)
{
    if (codePage == m_lastCodePage) {
        return *m_last;
    }
    auto &slot = m_entries[codePage];
    if (!slot) {
        slot = std::make_unique<Entry>();
        const char *name = codePageName(codePage);
        UErrorCode status = U_ZERO_ERROR;
        slot->converter = ucnv_open(*name ? name : "windows-1252", &status);
        if (U_FAILURE(status)) {
            slot->converter = nullptr;
        }
        // Without a converter the page counts as single-byte, so decoding uses the table and never
        // touches the null handle.
        slot->singleByte = !slot->converter || ucnv_getMaxCharSize(slot->converter) == 1;
        // Start with each byte as the character of the same number. That stays in force for 0x00
        // to 0x7F on every page, and for the upper half too when there is no converter.
        for (int byte = 0; byte < 256; ++byte) {
            slot->table[byte] = char16_t(byte);
        }
        if (slot->converter && slot->singleByte) {
            for (int byte = 0x80; byte < 256; ++byte) {
                const char in = char(byte);
                UChar out[4];
                status = U_ZERO_ERROR;
                ucnv_reset(slot->converter);
                const int length = ucnv_toUChars(slot->converter, out, 4, &in, 1, &status);
                // A byte that does not give exactly one UTF-16 unit becomes the replacement
                // character, so the table always has one unit per byte.
                slot->table[byte] = U_SUCCESS(status) && length == 1 ? out[0] : u'\uFFFD';
            }
        }
    }
    m_lastCodePage = codePage;
    // The entry sits behind a unique_ptr, so this pointer stays good as other pages are added.
    m_last = slot.get();
    return *slot;
}

bool CodePageDecoder::isSingleByte(int codePage)
{
    return entry(codePage).singleByte;
}

// Meaningful for single-byte pages only: for a multi-byte page the table still holds the byte's
// own number, so 0xC0 gives U+00C0. Check isSingleByte() first.
QChar CodePageDecoder::byteToChar(int codePage, unsigned char byte)
{
    return QChar(entry(codePage).table[byte]);
}

// Appends to the text already in the output. Each call starts from a reset converter, so a
// multi-byte character split between two calls is not joined; pass whole characters.
void CodePageDecoder::decode(int codePage, std::string_view bytes, QString &out)
{
    Entry &e = entry(codePage);
    if (e.singleByte || !e.converter) {
        for (const char byte : bytes) {
            out += QChar(e.table[static_cast<unsigned char>(byte)]);
        }
        return;
    }
    // A multi-byte code page yields at most one UTF-16 unit per byte, plus a surrogate pair for
    // characters outside the basic plane, so twice the byte count is always enough.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(bytes.size()) * 2 + 2);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(e.converter);
    const int length
        = ucnv_toUChars(e.converter, reinterpret_cast<UChar *>(out.data() + start),
                        int(out.size() - start), bytes.data(), int(bytes.size()), &status);
    // Cut back to what was written, or to the old length on failure. With 5 characters present and
    // 3 bytes to decode, the string grows to 13; if ICU writes 2 units it ends at 7.
    out.resize(start + (U_SUCCESS(status) ? length : 0));
}

char16_t symbolFontChar(unsigned char byte)
{
    // From 0x20 up, as the font's own encoding has them; 0 where the font has no character.
    // clang-format off
    static const char16_t table[224] = {
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
        0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
        0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
        0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
        0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
        0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
        0x0060, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
        0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
        0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F,
        0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
        0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
        0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
        0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
        0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
        0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
        0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
        0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
        0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
        0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
        0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
        0x00F0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
        0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x00FF,
    };
    // clang-format on
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0) || byte == 0xF0 || byte == 0xFF) {
        // The table has filler values in these places to keep its indexes regular, so this test
        // must come before the lookup.
        return 0;
    }
    // Byte 0x61 reads index 65, which is U+03B1.
    return table[byte - 0x20];
}

// Returns the byte from 0x80 up that stands for the character, or 0 when there is none. ASCII
// gives 0 as well, since only the upper half is entered, so callers must handle it themselves.
unsigned char toWindows1251(char16_t c)
{
    // Built once, on first use, by decoding each upper byte and storing it under its character:
    // 0xC0 decodes to U+0410, so table[0x0410] is 0xC0. Characters from U+2200 up lie outside the
    // table and give 0.
    static const std::array<unsigned char, 0x2200> table = [] {
        std::array<unsigned char, 0x2200> result{};
        CodePageDecoder decoder;
        for (int byte = 0x80; byte < 256; ++byte) {
            const char16_t unit
                = decoder.byteToChar(1251, static_cast<unsigned char>(byte)).unicode();
            if (unit < result.size() && unit != u'\uFFFD') {
                result[unit] = static_cast<unsigned char>(byte);
            }
        }
        return result;
    }();
    return c < table.size() ? table[c] : 0;
}

} // namespace rtf::detail
