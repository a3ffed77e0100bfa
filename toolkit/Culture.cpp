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

#include <charconv>
#include <cmath>
#include <cstdlib>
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
    constexpr qsizetype MaxLength = 64;
    const qsizetype length = text.size();
    if (length == 0 || length > MaxLength) {
        return std::nullopt;
    }
    char ascii[MaxLength];
    qsizetype i = 0;
    if (text[0] == QLatin1Char('-')) {
        ascii[i++] = '-';
    }
    // Copies a run of digits; false when there is none.
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < length && isDigit(text[i])) {
            ascii[i] = char(text[i].unicode());
            ++i;
        }
        return i > start;
    };
    if (!digits()) {
        return std::nullopt;
    }
    if (i < length && text[i] == d->decimal) {
        ascii[i++] = '.';
        if (!digits()) {
            return std::nullopt;
        }
    }
    if (i != length) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, ascii + length, value);
    if (error != std::errc() || end != ascii + length) {
        return std::nullopt;
    }
    return value;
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
