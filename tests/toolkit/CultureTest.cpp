// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Number reading and writing and the date texts of the Russian and the US culture, the agreement
// of the fast reading path with ICU, and where the culture comes from.

#include "toolkit/Culture.h"

#include "tests/support/TestServices.h" // readable texts in failures

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using toolkit::Culture;

namespace {

// Stands for the infinite values in both tables; EXPECT_EQ holds for two infinities of the same
// sign, so they need no special check.
constexpr double Inf = std::numeric_limits<double>::infinity();

// One row of the reading table. An expected value of nullopt means that the culture must refuse
// the text, which differs from reading it as zero.
struct ReadCase
{
    const char *locale;
    const char *text; // UTF-8
    std::optional<double> expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ReadCase.
// Without it a failing row would be printed as raw bytes instead of its locale and text.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.locale << " \"" << c.text << '"';
}

class CultureRead : public testing::TestWithParam<ReadCase>
{ };

TEST_P(CultureRead, parsesOrFails)
{
    const ReadCase &c = GetParam();
    const Culture culture(QString::fromLatin1(c.locale));
    const auto value = culture.parse(QString::fromUtf8(c.text));
    // A mismatch must end the test here, because the comparison below dereferences the optional,
    // and that is undefined when it is empty.
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (c.expected) {
        // The comparison is exact: the parsed value must be the very double the compiler makes of
        // the literal in the row. NaN never equals itself, so it can't be a row here and has a
        // test of its own.
        EXPECT_EQ(*value, *c.expected);
    }
}

// Single blanks may stand between whole digits whatever the group size, so "1 0 0 0" gives 1000,
// but two in a row or one after the comma are refused. Too large a number is refused ("1e400"),
// while one too small becomes 0 ("1e-400"). In en_US group sizes aren't checked either: "378,65"
// loses its comma and gives 37865.
INSTANTIATE_TEST_SUITE_P(
    Cases, CultureRead,
    testing::Values(
        // The cases every window relies on.
        ReadCase{"ru_RU", "378,65", 378.65}, ReadCase{"ru_RU", " -1 000,5 ", -1000.5},
        ReadCase{"ru_RU", " -1\u00A0000,5 ", -1000.5}, ReadCase{"ru_RU", "1,5E3", 1500},
        ReadCase{"ru_RU", "", std::nullopt}, ReadCase{"ru_RU", "   ", std::nullopt},
        ReadCase{"ru_RU", "2.5", std::nullopt}, ReadCase{"ru_RU", "abc", std::nullopt},
        ReadCase{"ru_RU", "1e400", std::nullopt},
        // Signs, blanks, separators and exponents.
        ReadCase{"ru_RU", "+5", 5}, ReadCase{"ru_RU", "\t42\n", 42},
        ReadCase{"ru_RU", "1\u202F000\u202F000", 1000000}, ReadCase{"ru_RU", "1 0 0 0", 1000},
        ReadCase{"ru_RU", "1,5e-3", 0.0015}, ReadCase{"ru_RU", "-2,5E+2", -250},
        ReadCase{"ru_RU", "\u22127", -7}, ReadCase{"ru_RU", ",5", 0.5}, ReadCase{"ru_RU", "5,", 5},
        ReadCase{"ru_RU", "1e-400", 0}, ReadCase{"ru_RU", "∞", Inf}, ReadCase{"ru_RU", "-∞", -Inf},
        // Everything else is not a number.
        ReadCase{"ru_RU", "1  000", std::nullopt}, ReadCase{"ru_RU", " 000", 0},
        ReadCase{"ru_RU", "1 000 ,5", std::nullopt}, ReadCase{"ru_RU", "1,000 5", std::nullopt},
        ReadCase{"ru_RU", "1.000,5", std::nullopt}, ReadCase{"ru_RU", "1'000", std::nullopt},
        ReadCase{"ru_RU", "1,5,5", std::nullopt}, ReadCase{"ru_RU", "1E", std::nullopt},
        ReadCase{"ru_RU", "E5", std::nullopt}, ReadCase{"ru_RU", ",", std::nullopt},
        ReadCase{"ru_RU", "-", std::nullopt}, ReadCase{"ru_RU", "--1", std::nullopt},
        ReadCase{"ru_RU", "- 1", std::nullopt}, ReadCase{"ru_RU", "1-", std::nullopt},
        ReadCase{"ru_RU", "12%", std::nullopt}, ReadCase{"ru_RU", "0x10", std::nullopt},
        ReadCase{"ru_RU", "\u0663", std::nullopt}, // an Arabic-Indic digit
        ReadCase{"ru_RU", "１２", std::nullopt},   // full-width digits
        ReadCase{"ru_RU", "NaN", std::nullopt}, ReadCase{"ru_RU", "-1e400", std::nullopt},
        // The US culture: a decimal point, the comma groups.
        ReadCase{"en_US", "378.65", 378.65}, ReadCase{"en_US", " -1,000.5 ", -1000.5},
        ReadCase{"en_US", "1.5E3", 1500}, ReadCase{"en_US", "378,65", 37865},
        ReadCase{"en_US", "1 000", std::nullopt}, ReadCase{"en_US", "", std::nullopt},
        ReadCase{"en_US", "abc", std::nullopt}, ReadCase{"en_US", "1e400", std::nullopt}));

TEST(Culture, readsTheNotANumberSymbolItWrites)
{
    const Culture ru(QStringLiteral("ru_RU"));
    const auto value = ru.parse(u"не число");
    ASSERT_TRUE(value.has_value());
    // NaN compares unequal to everything, so isnan is the way to recognise it.
    EXPECT_TRUE(std::isnan(*value));
}

// One row of the writing table: the number and the exact text the culture must give for it.
struct WriteCase
{
    const char *locale;
    double value;
    const char *expected; // UTF-8
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.locale << ' ' << c.value << " -> \"" << c.expected << '"';
}

class CultureWrite : public testing::TestWithParam<WriteCase>
{ };

TEST_P(CultureWrite, writesTheGeneralFormat)
{
    const WriteCase &c = GetParam();
    const Culture culture(QString::fromLatin1(c.locale));
    // Both sides are compared as UTF-8 bytes, since the expected texts hold non-ASCII characters
    // such as "∞".
    EXPECT_EQ(culture.format(c.value).toStdString(), std::string(c.expected));
}

// The format keeps at most 15 significant digits and drops trailing zeros, so 0.1 + 0.2 becomes
// "0,3". The exponent form starts at 1e15 and below 1e-4, with a sign and at least two digits:
// 1e-4 is "0,0001", but 1e-5 is "1E-05". The form is chosen after rounding, and negative zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, CultureWrite,
    testing::Values(
        WriteCase{"ru_RU", 1234.5, "1234,5"}, WriteCase{"ru_RU", -200, "-200"},
        WriteCase{"ru_RU", 0.1 + 0.2, "0,3"}, WriteCase{"ru_RU", 1e15, "1E+15"},
        WriteCase{"ru_RU", 1e-5, "1E-05"}, WriteCase{"ru_RU", 1e-4, "0,0001"},
        WriteCase{"ru_RU", 123456789012345678.0, "1,23456789012346E+17"},
        WriteCase{"ru_RU", -0.0, "0"}, WriteCase{"ru_RU", Inf, "∞"}, WriteCase{"ru_RU", -Inf, "-∞"},
        WriteCase{"ru_RU", std::numeric_limits<double>::quiet_NaN(), "не число"},
        WriteCase{"ru_RU", 0, "0"}, WriteCase{"ru_RU", 100, "100"},
        WriteCase{"ru_RU", 1e14, "100000000000000"},
        WriteCase{"ru_RU", 123456789012345.0, "123456789012345"},
        WriteCase{"ru_RU", 999999999999999.9, "1E+15"}, // rounding carries into the exponent
        WriteCase{"ru_RU", 1.0 / 3.0, "0,333333333333333"},
        WriteCase{"ru_RU", -2.0 / 3.0, "-0,666666666666667"},
        WriteCase{"ru_RU", 0.000123, "0,000123"}, WriteCase{"ru_RU", -1.25e-7, "-1,25E-07"},
        WriteCase{"ru_RU", 1.5e300, "1,5E+300"},
        WriteCase{"ru_RU", 5e-324, "4,94065645841247E-324"},
        WriteCase{"ru_RU", std::numeric_limits<double>::max(), "1,79769313486232E+308"},
        WriteCase{"en_US", 1234.5, "1234.5"}, WriteCase{"en_US", 0.1 + 0.2, "0.3"},
        WriteCase{"en_US", 123456789012345678.0, "1.23456789012346E+17"},
        WriteCase{"en_US", 1e-5, "1E-05"}, WriteCase{"en_US", -Inf, "-∞"},
        WriteCase{"en_US", std::numeric_limits<double>::quiet_NaN(), "NaN"}));

TEST(Culture, writtenNumbersReadBackToFifteenDigits)
{
    const Culture ru(QStringLiteral("ru_RU"));
    for (const double value : {378.65, -1000.5, 1.0 / 7.0, 6.02214076e23, -1.602e-19, 1e15,
                               999999999999999.0, 0.1 + 0.2, 42.0, 1e-300, -7.5e-5}) {
        const QString text = ru.format(value);
        const auto back = ru.parse(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size, which the
        // bound of 1e-14 leaves room for. For 1/7 the text is "0,142857142857143", off by about
        // 1.4e-16 where 1.4e-15 is allowed. The bound is relative, so a zero in the list would
        // demand an exact match.
        EXPECT_LE(std::abs(*back - value), std::abs(value) * 1e-14) << text.toStdString();
    }
}

// The fast path must give exactly ICU's answer wherever it answers, and leave every other text to
// ICU.
TEST(Culture, fastPathAgreesWithIcu)
{
    const Culture ru(QStringLiteral("ru_RU"));
    // These have an optional minus, digits, and at most one comma with digits on both sides. Many
    // hold more digits than a double can keep, which is where a shortcut could round differently
    // from ICU: 9007199254740993 is 2^53 + 1 and lies halfway between two doubles.
    const char *simple[] = {
        "0",
        "-0",
        "7",
        "-1",
        "378,65",
        "0,1",
        "0,30000000000000004",
        "00012,5000",
        "-0,000001",
        "123456789012345678",
        "9007199254740993",
        "1,7976931348623157",
        "2,2250738585072014",
        "4,9406564584124654",
        "0,1000000000000000055511151231257827",
        "179769313486231570000000000000000000000000000000000000000000000",
        "3,14159265358979323846264338327950288419716939937510582097494459",
        "99999999999999999999",
        "1,0000000000000002",
        "0,99999999999999994",
    };
    for (const char *text : simple) {
        const QString input = QString::fromLatin1(text);
        const auto fast = ru.parseFast(input);
        const auto icu = ru.parseGeneral(input);
        ASSERT_TRUE(fast.has_value()) << text;
        ASSERT_TRUE(icu.has_value()) << text;
        // Equality without tolerance: a difference in the last bit would make the result depend on
        // which path read the text.
        EXPECT_EQ(*fast, *icu) << text;
    }
    // An empty result here means "not answered", not "not a number". Several of these are valid,
    // such as "1 000" and "1e5", and have to reach ICU; a wrong answer from the fast path would
    // hide ICU's.
    for (const char *text : {"", " 1", "1 ", "+1", "1 000", "1e5", ",5", "5,", "1,5,5", "1.5", "-",
                             "abc", "∞", "1\u00A0000"}) {
        EXPECT_FALSE(ru.parseFast(QString::fromUtf8(text)).has_value()) << text;
    }
    const Culture en(QStringLiteral("en_US"));
    EXPECT_EQ(en.parseFast(u"378.65"), en.parseGeneral(u"378.65"));
    // The comma groups digits in en_US, so the fast path must decline this text, although parse()
    // reads it as 37865.
    EXPECT_FALSE(en.parseFast(u"378,65").has_value());
}

TEST(Culture, datesInTheCultureFormats)
{
    const Culture ru(QStringLiteral("ru_RU"));
    EXPECT_EQ(ru.shortDate(QDate(2024, 12, 19)), u"19.12.2024");
    EXPECT_EQ(ru.longDate(QDate(2024, 12, 19)), u"19 декабря 2024 г.");
    EXPECT_EQ(ru.shortDate(QDate(2024, 3, 1)), u"01.03.2024");
    EXPECT_EQ(ru.longDate(QDate(2024, 3, 1)), u"1 марта 2024 г.");
    // A single y in an ICU pattern means the full year, as the four-digit years above show.
    EXPECT_EQ(ru.shortDatePattern(), u"dd.MM.y");

    const Culture en(QStringLiteral("en_US"));
    EXPECT_EQ(en.shortDate(QDate(2024, 12, 19)), u"12/19/2024"); // never a two-digit year
    EXPECT_EQ(en.longDate(QDate(2024, 12, 19)), u"December 19, 2024");
    // A null date has no text, so callers get an empty string instead of a placeholder.
    EXPECT_TRUE(ru.shortDate(QDate()).isEmpty());
}

TEST(Culture, symbolsAndSeparators)
{
    const Culture ru(QStringLiteral("ru_RU"));
    EXPECT_EQ(ru.decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(ru.infinitySymbol(), u"∞");
    EXPECT_EQ(ru.nanSymbol(), u"не число");
    EXPECT_EQ(Culture(QStringLiteral("en_US")).decimalSeparator(), QLatin1Char('.'));
}

TEST(Culture, localeNamesFromTheEnvironment)
{
    // The encoding suffix is cut off and a hyphen becomes an underscore, so both spellings lead to
    // one name. "C" and an empty name fall back to en_US.
    EXPECT_EQ(Culture(QStringLiteral("ru_RU.UTF-8")).name(), u"ru_RU");
    EXPECT_EQ(Culture(QStringLiteral("ru-RU")).name(), u"ru_RU");
    EXPECT_EQ(Culture(QStringLiteral("C")).name(), u"en_US");
    EXPECT_EQ(Culture(QString()).name(), u"en_US");

    // Listed in order of precedence: the first one with a non-empty value decides.
    const char *variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) {
        // The environment belongs to the whole process, so the values are kept for the loop at the
        // end. An unset variable reads as an empty array and is therefore put back as an empty
        // value.
        saved[i] = qgetenv(variables[i]);
    }
    // An empty LC_ALL must be passed over and not taken as a name; LC_NUMERIC then wins over LANG.
    qputenv("LC_ALL", "");
    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(Culture::environmentLocaleName(), u"de_DE");
    // With all three set, LC_ALL decides.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(Culture::environmentLocaleName(), u"fr_FR");
    qputenv("LC_ALL", "");
    qputenv("LC_NUMERIC", "");
    EXPECT_EQ(Culture::environmentLocaleName(), u"ru_RU");
    qputenv("LANG", "");
    EXPECT_EQ(Culture::environmentLocaleName(), u"en_US");
    // The checks above are EXPECTs, which don't leave the test when they fail, so this restoring
    // loop is still reached.
    for (int i = 0; i < 3; ++i) {
        qputenv(variables[i], saved[i]);
    }
}

TEST(Culture, setCurrentKeepsEarlierReferencesAlive)
{
    // Kept as a reference on purpose: the test is about whether the object behind it survives a
    // change of the current culture.
    const Culture &before = Culture::current();
    const QString name = before.name();
    Culture::setCurrent(QStringLiteral("en_US"));
    EXPECT_EQ(Culture::current().format(2.5), u"2.5");
    EXPECT_EQ(before.name(), name);
    Culture::setCurrent(name);
    // Compares addresses: going back to an earlier name must give the same object again, not an
    // equal new one, so references handed out before remain the current culture.
    EXPECT_EQ(&Culture::current(), &before);
}

} // namespace
