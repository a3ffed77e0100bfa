#include "CodePage.h"

#include <unicode/ucnv.h>

#include <mutex>

namespace rtf::detail {

namespace {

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

const char *codePageName(int codePage)
{
    // The names are kept for the program's lifetime, so callers may hold the pointer.
    static std::mutex mutex;
    static std::map<int, std::string> names;
    const std::lock_guard lock(mutex);
    const auto found = names.find(codePage);
    if (found != names.end()) {
        return found->second.c_str();
    }
    std::string name;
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
        const std::string candidate = (windows ? "windows-" : "ibm-") + std::to_string(codePage);
        if (converterExists(candidate.c_str())) {
            name = candidate;
        }
    }
    return names.emplace(codePage, name).first->second.c_str();
}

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

CodePageDecoder::~CodePageDecoder()
{
    for (auto &[codePage, entry] : m_entries) {
        if (entry->converter) {
            ucnv_close(entry->converter);
        }
    }
}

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
        slot->singleByte = !slot->converter || ucnv_getMaxCharSize(slot->converter) == 1;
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
                slot->table[byte] = U_SUCCESS(status) && length == 1 ? out[0] : u'\uFFFD';
            }
        }
    }
    m_lastCodePage = codePage;
    m_last = slot.get();
    return *slot;
}

bool CodePageDecoder::isSingleByte(int codePage)
{
    return entry(codePage).singleByte;
}

QChar CodePageDecoder::byteToChar(int codePage, unsigned char byte)
{
    return QChar(entry(codePage).table[byte]);
}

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
    out.resize(start + (U_SUCCESS(status) ? length : 0));
}

unsigned char toWindows1251(char16_t c)
{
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
