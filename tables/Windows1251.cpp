// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/Windows1251.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstring>

namespace tables {

namespace {

// The UTF-8 form of each of the bytes 0x80 to 0xFF: up to three bytes and their count.
struct UpperHalf
{
    std::array<std::array<char, 3>, 128> bytes{};
    std::array<unsigned char, 128> length{};
};

void putUtf8(char16_t c, std::array<char, 3> &out, unsigned char &length)
{
    if (c < 0x800) {
        out = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0};
        length = 2;
    } else {
        out = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        length = 3;
    }
}

UpperHalf makeUpperHalf()
{
    UpperHalf half;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open("windows-1251", &status);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char16_t c = 0xFFFD;
        if (converter && U_SUCCESS(status)) {
            const char in = char(byte);
            UChar out[2] = {};
            UErrorCode one = U_ZERO_ERROR;
            const int32_t count = ucnv_toUChars(converter, out, 2, &in, 1, &one);
            // The code page has one byte per character, all of them in the basic plane; the
            // control characters ICU puts for undefined bytes would read as text.
            if (U_SUCCESS(one) && count == 1 && out[0] >= 0xA0 && out[0] != 0xFFFD
                && (out[0] < 0xD800 || out[0] > 0xDFFF)) {
                c = out[0];
            }
        }
        putUtf8(c, half.bytes[size_t(byte - 0x80)], half.length[size_t(byte - 0x80)]);
    }
    if (converter) {
        ucnv_close(converter);
    }
    return half;
}

const UpperHalf &upperHalf()
{
    static const UpperHalf half = makeUpperHalf();
    return half;
}

} // namespace

qsizetype windows1251Utf8Size(QByteArrayView bytes)
{
    const UpperHalf &half = upperHalf();
    qsizetype size = 0;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        size += b < 0x80 ? 1 : half.length[b - 0x80];
    }
    return size;
}

void windows1251ToUtf8(QByteArrayView bytes, char *out)
{
    const UpperHalf &half = upperHalf();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            *out++ = byte;
        } else {
            const unsigned char length = half.length[b - 0x80];
            std::memcpy(out, half.bytes[b - 0x80].data(), length);
            out += length;
        }
    }
}

QByteArray windows1251ToUtf8(QByteArrayView bytes)
{
    QByteArray utf8(windows1251Utf8Size(bytes), Qt::Uninitialized);
    windows1251ToUtf8(bytes, utf8.data());
    return utf8;
}

} // namespace tables
