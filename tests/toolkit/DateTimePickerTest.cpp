// The date picker shows the culture's short or long date, starts at the clock's today, and what
// it shows, what it reads back from typing and text() agree.

#include "toolkit/DateTimePicker.h"
#include "toolkit/Clock.h"
#include "toolkit/Culture.h"

#include "tests/support/TestServices.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace toolkit;

namespace {

QString shown(const DateTimePicker &picker)
{
    return picker.findChild<QLineEdit *>()->text();
}

TEST(DateTimePicker, startsAtTodayInTheShortOrLongFormat)
{
    const FixedClock clock(QDate(2024, 12, 19));
    const DateTimePicker shortPicker(clock, DateFormat::Short);
    EXPECT_EQ(shortPicker.date(), QDate(2024, 12, 19));
    EXPECT_EQ(shortPicker.text(), u"19.12.2024");
    EXPECT_EQ(shown(shortPicker), u"19.12.2024");

    const DateTimePicker longPicker(clock, DateFormat::Long);
    EXPECT_EQ(longPicker.text(), u"19 декабря 2024 г.");
    EXPECT_EQ(shown(longPicker), u"19 декабря 2024 г.");
}

TEST(DateTimePicker, shownTextFollowsTheDateAndTypingIsRead)
{
    const FixedClock clock(QDate(2024, 12, 19));
    DateTimePicker picker(clock, DateFormat::Long);
    picker.setDate(QDate(2025, 3, 1));
    EXPECT_EQ(picker.text(), u"1 марта 2025 г.");
    EXPECT_EQ(shown(picker), picker.text());

    picker.setFormat(DateFormat::Short);
    EXPECT_EQ(picker.text(), u"01.03.2025");
    picker.findChild<QLineEdit *>()->setText(QStringLiteral("05.01.2026"));
    picker.interpretText();
    EXPECT_EQ(picker.date(), QDate(2026, 1, 5));
    EXPECT_EQ(picker.text(), u"05.01.2026");
}

TEST(DateTimePicker, followsTheCurrentCulture)
{
    const QString saved = Culture::current().name();
    Culture::setCurrent(QStringLiteral("en_US"));
    const FixedClock clock(QDate(2024, 12, 19));
    const DateTimePicker shortPicker(clock, DateFormat::Short);
    const DateTimePicker longPicker(clock, DateFormat::Long);
    Culture::setCurrent(saved);
    EXPECT_EQ(shown(shortPicker), u"12/19/2024");
    EXPECT_EQ(shown(longPicker), u"December 19, 2024");
}

TEST(DateTimePicker, qtFormatsOfIcuPatterns)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"dd.MM.y", u"dd.MM.yyyy"},
        {u"d MMMM y 'г'.", u"d MMMM yyyy 'г'."},
        {u"M/d/yy", u"M/d/yy"},
        {u"MMMM d, y", u"MMMM d, yyyy"},
        {u"EEEE, d MMMM y", u"dddd, d MMMM yyyy"},
        {u"EEE d LLL yyyy", u"ddd d MMM yyyy"},
        {u"d 'de' MMMM 'de' y", u"d 'de' MMMM 'de' yyyy"},
        {u"d.M.y G", u"d.M.yyyy "},
        {u"dd''MM", u"dd''MM"},
    };
    for (const auto &[icu, qt] : cases) {
        EXPECT_EQ(qtDateFormat(QString::fromUtf16(icu)), QString::fromUtf16(qt))
            << QString::fromUtf16(icu).toStdString();
    }
}

} // namespace
