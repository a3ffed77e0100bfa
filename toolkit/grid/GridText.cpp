// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridText.h"

#include "toolkit/Culture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace toolkit::gridtext {

namespace {

QChar decimalSeparator()
{
    return Culture::current().decimalSeparator();
}

} // namespace

QString numberText(double value)
{
    return Culture::current().format(value);
}

int numberUtf8(double value, char (&buffer)[64])
{
    if (const int length = Culture::writePlain(value, decimalSeparator().unicode(), buffer)) {
        return length;
    }
    const QByteArray text = Culture::current().format(value).toUtf8();
    const int size = int(std::min(text.size(), qsizetype(sizeof buffer)));
    std::memcpy(buffer, text.constData(), size_t(size));
    return size;
}

void appendNumberUtf8(double value, QByteArray &out)
{
    char buffer[64];
    out.append(buffer, numberUtf8(value, buffer));
}

std::optional<double> readNumber(QStringView text)
{
    return Culture::current().parse(text);
}

NumberShape::NumberShape()
{
    const Culture &culture = Culture::current();
    std::vector<char32_t> characters{u'+',
                                     u'-',
                                     0x2212,
                                     u'e',
                                     u'E',
                                     u' ',
                                     0x00A0,
                                     0x202F,
                                     culture.decimalSeparator().unicode(),
                                     culture.groupSeparator().unicode()};
    for (char32_t digit = u'0'; digit <= u'9'; ++digit) {
        characters.push_back(digit);
    }
    for (const QString &symbol : {culture.infinitySymbol(), culture.nanSymbol()}) {
        for (const char32_t c : symbol.toUcs4()) {
            characters.push_back(c);
        }
    }
    for (const char32_t c : characters) {
        if (c < 128) {
            m_ascii[c] = true;
        } else {
            m_others.push_back(c);
        }
    }
    std::sort(m_others.begin(), m_others.end());
}

bool NumberShape::allowed(char32_t c) const
{
    if (c < 128) {
        return m_ascii[c] || QChar::isSpace(c);
    }
    return std::binary_search(m_others.begin(), m_others.end(), c) || QChar::isSpace(c);
}

bool NumberShape::mayBeNumber(QByteArrayView utf8) const
{
    if (utf8.isEmpty()) {
        return false;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *const end = p + utf8.size();
    while (p < end) {
        char32_t c = *p;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            return true; // not valid UTF-8: the culture says
        }
        if (end - p <= more) {
            return true;
        }
        for (int i = 1; i <= more; ++i) {
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!allowed(c)) {
            return false;
        }
        p += 1 + more;
    }
    return true;
}

std::optional<double> readNumberUtf8(QByteArrayView text)
{
    if (const auto value = Culture::readPlain(text, decimalSeparator().unicode())) {
        return value;
    }
    return Culture::current().parse(decodeUtf8(text));
}

void readPlainNumbersUtf8(QByteArrayView line, int cells, int left, int right, char16_t separator,
                          const NumberShape &shape, double *out, char *forCulture)
{
    // Only an ASCII separator can stand in the byte shape.
    const bool plain = separator < 0x80;
    const int last = std::min(cells, right + 1); // the cells with a value read here, + 1
    for (int column = std::max(left, last); column <= right; ++column) {
        out[right - column] = 0.0;
    }
    const bool eightAtATime = plain && std::endian::native == std::endian::little
        && (separator < u'0' || separator > u'9') && separator != u'-';
    const char *const end = line.data() + line.size();
    const auto read = [&](const char *start, const char *tab, int column) {
        if (column < left) {
            return;
        }
        const qsizetype size = tab - start;
        const bool negative = size > 0 && *start == '-';
        double value = 0;
        bool read = false;
        if (eightAtATime && size - negative <= 8 && end - (start + negative) >= 8) {
            read = readShortNumber(start + negative, int(size - negative), negative,
                                   char(separator), value);
        } else if (plain && (negative || unsigned(*start - '0') <= 9)) { // else surely none
            const std::optional<double> number
                = Culture::readPlain(QByteArrayView(start, size), separator);
            read = number.has_value();
            value = number.value_or(0.0);
        }
        out[right - column] = value;
        forCulture[right - column] = !read && shape.mayBeNumber(QByteArrayView(start, size));
    };
    const char *start = line.data();
    int column = 0;
    if (column < last) {
        eachTab(start, end, [&](const char *tab) {
            read(start, tab, column++);
            start = tab + 1;
            return column < last;
        });
    }
    for (; column < last; ++column) { // a line short of its tabs: the rest is its last cell
        read(start, end, column);
        start = end;
    }
}

void appendFlattenedUtf8(QStringView text, QByteArray &out)
{
    if (!hasTabOrLineBreak(text)) {
        out.append(text.toUtf8());
        return;
    }
    QString flat;
    flat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // CR LF is one line break: its LF writes the blank
        }
        flat.append(c == u'\t' || c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
    out.append(flat.toUtf8());
}

bool hasTabOrLineBreak(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            return true;
        }
    }
    return false;
}

bool hasTabOrLineBreak(QByteArrayView text)
{
    const char *data = text.data();
    const size_t size = size_t(text.size());
    return std::memchr(data, '\t', size) || std::memchr(data, '\n', size)
        || std::memchr(data, '\r', size);
}

} // namespace toolkit::gridtext
