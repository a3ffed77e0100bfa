// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace toolkit {

namespace {

constexpr char16_t MinusSign = u'\u2212';

QString fromIcu(const icu::UnicodeString &text)
{
    return QString::fromUtf16(text.getBuffer(), text.length());
}

icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(text.utf16(), int32_t(text.size()));
}

// "ru_RU.UTF-8" → "ru_RU", "ru-RU" → "ru_RU"; C, POSIX and nothing → en_US.
QString normalizedName(QString name)
{
    for (const QChar stop : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0) {
            name.truncate(at);
        }
    }
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX")) {
        return QStringLiteral("en_US");
    }
    return name;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QChar(MinusSign);
}

bool isMinus(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(MinusSign);
}

constexpr double powersOfTen[]
    = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double largePowersOfTen[] = {1e16, 1e17, 1e18};

// The general format of values from 0,0001 up to 1E+15 without a digit conversion of the binary
// value: rounded to 15 significant digits, the value is the integer r nearest to value * 10^k,
// k = 14 - its decimal exponent, divided by 10^k. Both factors are exact doubles and the fused
// multiply-add gives the distance to r almost exactly, so r is surely the rounding unless the
// product lies halfway between two integers; those few are left to the exact conversion.
// Returns the length, 0 when the value is not written here.
int shortDecimal(double value, char (&buffer)[48])
{
    const double magnitude = std::fabs(value);
    // 1e-4 to 1e-1 are not exact, but each is above its decimal, so the comparisons hold.
    constexpr double tenths[] = {1e-4, 1e-3, 1e-2, 1e-1};
    if (!(magnitude >= tenths[0] && magnitude < powersOfTen[15])) {
        return 0;
    }
    int exponent = 0; // 10^exponent <= magnitude < 10^(exponent + 1)
    if (magnitude >= 1) {
        while (magnitude >= powersOfTen[exponent + 1]) {
            ++exponent;
        }
    } else {
        exponent = -4;
        while (exponent < -1 && magnitude >= tenths[exponent + 5]) {
            ++exponent;
        }
    }
    const int decimals = 14 - exponent; // 0 to 18
    const double scale = decimals <= 15 ? powersOfTen[decimals] : largePowersOfTen[decimals - 16];
    const double integer = std::nearbyint(magnitude * scale);
    if (std::fabs(std::fma(magnitude, scale, -integer)) > 0.499
        || (exponent == 14 && integer >= powersOfTen[15])) {
        return 0; // near a tie, or rounded up to 1E+15
    }
    // Trailing zeros go before the digits are written: most values have a few decimals only.
    auto digitsOf = static_cast<unsigned long long>(integer);
    int kept = decimals; // decimals left once trailing zeros go
    while (kept >= 4 && digitsOf % 10000 == 0) {
        digitsOf /= 10000;
        kept -= 4;
    }
    while (kept > 0 && digitsOf % 10 == 0) {
        digitsOf /= 10;
        --kept;
    }
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, digitsOf).ptr - digits);
    int length = 0;
    if (value < 0) {
        buffer[length++] = '-';
    }
    const int whole = count - kept; // digits before the point; below 1 they are missing
    if (whole <= 0) {
        buffer[length++] = '0';
    } else {
        std::memcpy(buffer + length, digits, size_t(whole));
        length += whole;
    }
    if (kept > 0) {
        buffer[length++] = '.';
        for (int zero = whole; zero < 0; ++zero) {
            buffer[length++] = '0';
        }
        const int from = std::max(whole, 0);
        std::memcpy(buffer + length, digits + from, size_t(count - from));
        length += count - from;
    }
    return length;
}

// Writes the fast-path form of value with '.' as the decimal point into buffer; returns its
// length, or 0 when only formatGeneral writes it (exponent form, more than 15 significant
// digits, infinities and not-a-number).
int fastNumber(double value, char (&buffer)[48])
{
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value == 0) { // negative zero too
        buffer[0] = '0';
        return 1;
    }
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const auto result
            = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return int(result.ptr - buffer);
    }
    if (const int length = shortDecimal(value, buffer)) {
        return length;
    }
    // The shortest text that reads back as value; with at most 15 significant digits it is also
    // the value rounded to 15 digits, which is what the general format writes.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return 0;
    }
    const int length = int(result.ptr - buffer);
    int digits = 0;
    int integerDigits = 0;
    int leadingZeros = 0;
    bool seenPoint = false;
    bool significant = false;
    for (int i = 0; i < length; ++i) {
        const char c = buffer[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!significant && c == '0') {
                if (seenPoint) {
                    ++leadingZeros;
                }
                continue;
            }
            significant = true;
            ++digits;
            if (!seenPoint) {
                ++integerDigits;
            }
        }
    }
    // Below 0,0001 the general format switches to the exponent form (1E-05).
    if (digits > 15 || integerDigits > 15 || (integerDigits == 0 && leadingZeros >= 4)) {
        return 0;
    }
    return length;
}

// [-]digits[<separator>digits] read without the culture; nullopt when the text is not of that
// shape. Up to 15 digits the value is the integer of its digits divided by a power of ten, both
// exact doubles, so the one division rounds correctly; longer ones go through from_chars.
std::optional<double> plainValue(const auto *text, qsizetype size, char16_t separator)
{
    constexpr qsizetype longest = 64;
    if (size == 0 || size > longest) {
        return std::nullopt;
    }
    const bool negative = text[0] == '-';
    qsizetype point = -1;
    quint64 mantissa = 0; // exact while the digits are at most 15
    for (qsizetype i = negative; i < size; ++i) {
        const unsigned digit = unsigned(text[i]) - '0';
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
        } else if (char16_t(text[i]) == separator && point < 0) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    const qsizetype before = (point < 0 ? size : point) - qsizetype(negative);
    const qsizetype decimals = point < 0 ? 0 : size - point - 1;
    if (before == 0 || point == size - 1) {
        return std::nullopt;
    }
    if (before + decimals <= 15) {
        const double magnitude = double(mantissa) / powersOfTen[decimals];
        return negative ? -magnitude : magnitude;
    }
    char buffer[longest];
    for (qsizetype i = 0; i < size; ++i) {
        buffer[i] = i == point ? '.' : char(text[i]);
    }
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + size, value);
    if (result.ec != std::errc() || result.ptr != buffer + size) {
        return std::nullopt;
    }
    return value;
}

// Julian day 2440588 is 1 January 1970, ICU's day zero.
UDate toUDate(QDate date)
{
    return double(date.toJulianDay() - 2440588) * 86400000.0;
}

std::unique_ptr<icu::DateFormat> dateFormat(icu::DateFormat::EStyle style,
                                            const icu::Locale &locale)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, locale));
    if (format) {
        // Dates are days, not instants: format them in GMT so that no zone moves them.
        format->setTimeZone(*icu::TimeZone::getGMT());
    }
    return format;
}

QString patternOf(const icu::DateFormat *format)
{
    icu::UnicodeString pattern;
    if (const auto *simple = dynamic_cast<const icu::SimpleDateFormat *>(format)) {
        simple->toPattern(pattern);
    }
    return fromIcu(pattern);
}

// Date texts are typed and compared by people: the blanks in them are plain blanks (ICU puts a
// narrow no-break space before "г."). The short date always writes the whole year, since a
// two-digit year is ambiguous in a table that may outlive the century ("M/d/yy" becomes "M/d/y").
void plainPattern(icu::DateFormat *format, bool wholeYear)
{
    auto *simple = dynamic_cast<icu::SimpleDateFormat *>(format);
    if (!simple) {
        return;
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    icu::UnicodeString plain;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
        }
        if (wholeYear && !quoted && c == u'y') {
            int32_t run = 1;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') {
                ++run;
            }
            plain.append(run == 2 ? icu::UnicodeString(u"y") : pattern.tempSubString(i, run));
            i += run - 1;
            continue;
        }
        plain.append(u_isWhitespace(c) || c == u'\u00A0' || c == u'\u202F' ? u' ' : c);
    }
    simple->applyPattern(plain);
}

} // namespace

struct Culture::Private
{
    QString name;
    icu::Locale locale;
    QChar decimal;
    QString decimalSymbol;
    QChar group;
    bool blankGroups = false; // the group separator is a kind of blank: accept every blank kind
    QString infinity;
    QString nan;
    std::unique_ptr<icu::NumberFormat> numbers;
    std::unique_ptr<icu::DateFormat> shortDates;
    std::unique_ptr<icu::DateFormat> longDates;

    bool isGroup(QChar c) const
    {
        if (blankGroups) {
            return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == group;
        }
        return c == group;
    }
};

Culture::Culture(const QString &localeName)
    : d(std::make_unique<Private>())
{
    d->name = normalizedName(localeName);
    d->locale = icu::Locale(d->name.toLatin1().constData());
    if (d->locale.isBogus()) {
        d->name = QStringLiteral("en_US");
        d->locale = icu::Locale("en_US");
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(d->locale, status);
    const auto symbol = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
        return U_SUCCESS(status) ? fromIcu(symbols.getSymbol(which)) : QString();
    };
    d->decimalSymbol = symbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    if (d->decimalSymbol.isEmpty()) {
        d->decimalSymbol = QStringLiteral(".");
    }
    d->decimal = d->decimalSymbol.front();
    const QString group = symbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    d->group = group.isEmpty() ? QChar(0x00A0) : group.front();
    d->blankGroups = d->group.isSpace();
    d->infinity = symbol(icu::DecimalFormatSymbols::kInfinitySymbol);
    if (d->infinity.isEmpty()) {
        d->infinity = QStringLiteral("∞");
    }
    // The Russian text for "not a number" is fixed, whatever ICU's data of the day says.
    d->nan = d->locale.getLanguage() == std::string_view("ru")
        ? QStringLiteral("не число")
        : symbol(icu::DecimalFormatSymbols::kNaNSymbol);
    if (d->nan.isEmpty()) {
        d->nan = QStringLiteral("NaN");
    }

    status = U_ZERO_ERROR;
    d->numbers.reset(icu::NumberFormat::createInstance(d->locale, status));
    if (U_FAILURE(status)) {
        d->numbers.reset();
    }
    if (d->numbers) {
        // The text reaching ICU is already checked and stripped of group separators; lenient
        // parsing only adds the leading plus sign that strict parsing refuses.
        d->numbers->setLenient(true);
        d->numbers->setParseIntegerOnly(false);
    }
    d->shortDates = dateFormat(icu::DateFormat::kShort, d->locale);
    plainPattern(d->shortDates.get(), true);
    d->longDates = dateFormat(icu::DateFormat::kLong, d->locale);
    plainPattern(d->longDates.get(), false);
}

Culture::~Culture() = default;

namespace {

struct Registry
{
    std::map<QString, std::unique_ptr<Culture>> cultures;
    const Culture *current = nullptr;

    const Culture &named(const QString &localeName)
    {
        const QString key = normalizedName(localeName);
        auto &slot = cultures[key];
        if (!slot) {
            slot = std::make_unique<Culture>(key);
        }
        return *slot;
    }
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

const Culture &Culture::current()
{
    Registry &r = registry();
    if (!r.current) {
        r.current = &r.named(environmentLocaleName());
    }
    return *r.current;
}

QString Culture::environmentLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return normalizedName(value);
        }
    }
    return normalizedName({});
}

void Culture::setCurrent(const QString &localeName)
{
    Registry &r = registry();
    r.current = &r.named(localeName);
}

QString Culture::name() const
{
    return d->name;
}

QChar Culture::decimalSeparator() const
{
    return d->decimal;
}

QChar Culture::groupSeparator() const
{
    return d->group;
}

QString Culture::infinitySymbol() const
{
    return d->infinity;
}

QString Culture::nanSymbol() const
{
    return d->nan;
}

std::optional<double> Culture::parse(QStringView text) const
{
    if (const auto value = parseFast(text)) {
        return value;
    }
    return parseGeneral(text);
}

std::optional<double> Culture::parseFast(QStringView text) const
{
    return readPlain(text, d->decimal.unicode());
}

std::optional<double> Culture::readPlain(QStringView text, char16_t separator)
{
    return plainValue(text.utf16(), text.size(), separator);
}

std::optional<double> Culture::readPlain(QByteArrayView utf8, char16_t separator)
{
    // Only an ASCII separator can stand in the byte shape.
    if (separator >= 0x80) {
        return std::nullopt;
    }
    return plainValue(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), separator);
}

std::optional<double> Culture::parseGeneral(QStringView text) const
{
    text = text.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (text == d->nan) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool signed_ = isSign(text.front());
    const bool negative = signed_ && isMinus(text.front());
    if (text.sliced(signed_ ? 1 : 0) == d->infinity) {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }

    // Check the shape and hand ICU a canonical text: sign, digits, the decimal separator and an
    // exponent, the group separators (between digits of the whole part) left out.
    QString canonical;
    canonical.reserve(text.size() + 1);
    const qsizetype length = text.size();
    qsizetype i = 0;
    if (signed_) {
        canonical += negative ? QLatin1Char('-') : QLatin1Char('+');
        ++i;
    }
    int digits = 0;
    while (i < length) {
        const QChar c = text[i];
        if (isDigit(c)) {
            canonical += c;
            ++digits;
        } else if (!(digits > 0 && d->isGroup(c) && i + 1 < length && isDigit(text[i + 1]))) {
            break;
        }
        ++i;
    }
    if (i < length && text[i] == d->decimal) {
        canonical += d->decimalSymbol;
        ++i;
        while (i < length && isDigit(text[i])) {
            canonical += text[i];
            ++digits;
            ++i;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < length && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        canonical += QLatin1Char('E');
        ++i;
        if (i < length && isSign(text[i])) {
            canonical += isMinus(text[i]) ? QLatin1Char('-') : QLatin1Char('+');
            ++i;
        }
        const qsizetype exponentStart = i;
        while (i < length && isDigit(text[i])) {
            canonical += text[i];
            ++i;
        }
        if (i == exponentStart) {
            return std::nullopt;
        }
    }
    if (i != length || !d->numbers) {
        return std::nullopt;
    }

    const icu::UnicodeString icuText = toIcu(canonical);
    icu::Formattable result;
    icu::ParsePosition position(0);
    d->numbers->parse(icuText, result, position);
    if (position.getIndex() != icuText.length()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    if (U_FAILURE(status) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString Culture::format(double value) const
{
    char buffer[48];
    const int length = d->decimalSymbol.size() == 1 ? fastNumber(value, buffer) : 0;
    if (length == 0) {
        return formatGeneral(value);
    }
    QString text = QString::fromLatin1(buffer, length);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        text[point] = d->decimal;
    }
    return text;
}

int Culture::writePlain(double value, char16_t separator, char (&buffer)[64])
{
    char fast[48];
    const int length = fastNumber(value, fast);
    if (length == 0) {
        return 0;
    }
    const char *point = static_cast<const char *>(std::memchr(fast, '.', size_t(length)));
    if (!point) {
        std::memcpy(buffer, fast, size_t(length));
        return length;
    }
    // The separator in UTF-8: one to three bytes.
    char encoded[3];
    int encodedLength = 0;
    if (separator < 0x80) {
        encoded[encodedLength++] = char(separator);
    } else if (separator < 0x800) {
        encoded[encodedLength++] = char(0xC0 | (separator >> 6));
        encoded[encodedLength++] = char(0x80 | (separator & 0x3F));
    } else {
        encoded[encodedLength++] = char(0xE0 | (separator >> 12));
        encoded[encodedLength++] = char(0x80 | ((separator >> 6) & 0x3F));
        encoded[encodedLength++] = char(0x80 | (separator & 0x3F));
    }
    const int before = int(point - fast);
    const int after = length - before - 1;
    std::memcpy(buffer, fast, size_t(before));
    std::memcpy(buffer + before, encoded, size_t(encodedLength));
    std::memcpy(buffer + before + encodedLength, point + 1, size_t(after));
    return before + encodedLength + after;
}

QString Culture::formatGeneral(double value) const
{
    if (std::isnan(value)) {
        return d->nan;
    }
    if (std::isinf(value)) {
        return value > 0 ? d->infinity : QLatin1Char('-') + d->infinity;
    }
    if (value == 0) {
        return QStringLiteral("0"); // negative zero too
    }

    // 15 significant digits, correctly rounded and locale-free: "-d.dddddddddddddde+XX".
    char buffer[40];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view scientific(buffer, size_t(written.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    const char *exponentText = scientific.data() + e + 1;
    if (*exponentText == '+') {
        ++exponentText; // from_chars takes a minus only
    }
    std::from_chars(exponentText, scientific.data() + scientific.size(), exponent);
    const int count = int(digits.size());

    QString out;
    if (negative) {
        out += QLatin1Char('-');
    }
    if (exponent >= 15 || exponent <= -5) {
        out += QLatin1Char(digits[0]);
        if (count > 1) {
            out += d->decimalSymbol;
            out += QLatin1String(digits.data() + 1, count - 1);
        }
        out += exponent < 0 ? QLatin1String("E-") : QLatin1String("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        out += QLatin1String(digits.data(), std::min(count, whole));
        for (int k = count; k < whole; ++k) {
            out += QLatin1Char('0');
        }
        if (count > whole) {
            out += d->decimalSymbol;
            out += QLatin1String(digits.data() + whole, count - whole);
        }
    } else {
        out += QLatin1Char('0');
        out += d->decimalSymbol;
        for (int k = 1; k < -exponent; ++k) {
            out += QLatin1Char('0');
        }
        out += QLatin1String(digits.data(), count);
    }
    return out;
}

QString Culture::shortDate(QDate date) const
{
    icu::UnicodeString text;
    if (d->shortDates && date.isValid()) {
        d->shortDates->format(toUDate(date), text);
    }
    return fromIcu(text);
}

QString Culture::longDate(QDate date) const
{
    icu::UnicodeString text;
    if (d->longDates && date.isValid()) {
        d->longDates->format(toUDate(date), text);
    }
    return fromIcu(text);
}

QString Culture::shortDatePattern() const
{
    return patternOf(d->shortDates.get());
}

QString Culture::longDatePattern() const
{
    return patternOf(d->longDates.get());
}

} // namespace toolkit
