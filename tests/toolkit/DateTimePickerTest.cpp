// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The date picker shows the culture's short or long date, starts at the clock's today, and what
// it shows, what it reads back from typing and text() agree.

#include "toolkit/DateTimePicker.h"
#include "toolkit/Clock.h"
#include "toolkit/Culture.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"
#include "tests/support/TestServices.h"
#include "tests/support/TextFits.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

// Found by gtest next to QDate, in the global namespace.
static void PrintTo(const QDate &date, std::ostream *os)
{
    *os << date.toString(Qt::ISODate).toStdString();
}

namespace {

// Reads the picker's inner line edit instead of text(), so tests can compare what a person sees
// with what the picker reports. The picker must have such a child, as the pointer is dereferenced
// unchecked.
QString shown(const DateTimePicker &picker)
{
    return picker.findChild<QLineEdit *>()->text();
}

qreal shownWidth(const DateTimePicker &picker)
{
    return testing_support::textWidth(*picker.findChild<QLineEdit *>());
}

// The room for text inside the line edit, to be compared with shownWidth(); it means something
// only after the picker has got its size.
int availableWidth(const DateTimePicker &picker)
{
    return testing_support::widthForText(*picker.findChild<QLineEdit *>());
}

TEST(DateTimePicker, startsAtTodayInTheShortOrLongFormat)
{
    // A fixed clock makes "today" the same on every run. The pickers are const, so the date and
    // text checked below come from construction alone.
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

    // Changing the format rewrites the text but keeps the date: 1 March 2025 goes from "1 марта
    // 2025 г." to "01.03.2025".
    picker.setFormat(DateFormat::Short);
    EXPECT_EQ(picker.text(), u"01.03.2025");
    picker.findChild<QLineEdit *>()->setText(QStringLiteral("05.01.2026"));
    // Setting the line edit's text alone doesn't change the date; interpretText() makes the picker
    // read it, as leaving the field would.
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
    // The saved culture comes back before the checks, so a failure can't leave en_US behind for
    // later tests. The pickers must go on showing the text they got while en_US was current.
    Culture::setCurrent(saved);
    EXPECT_EQ(shown(shortPicker), u"12/19/2024");
    EXPECT_EQ(shown(longPicker), u"December 19, 2024");
}

// A picker shown and focused, as a person reaches it, at the date of the example: 20 декабря
// 2026 г. Keys go to the focused widget.
class FocusedPicker : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no keys are sent to a
        // picker that isn't active.
        ASSERT_TRUE(testing_support::showActive(&picker));
        picker.setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
    }

    // Asks for the focused widget at each press, because the focus may be on the picker or on a
    // widget inside it.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    void typeOver(QDateTimeEdit::Section section, const QString &text)
    {
        if (section == QDateTimeEdit::NoSection) {
            picker.findChild<QLineEdit *>()->selectAll();
        } else {
            picker.setSelectedSection(section);
        }
        testing_support::typeText(QApplication::focusWidget(), text);
    }

    // Declared before the picker, which is built from it: members are initialized in this order
    // and destroyed in reverse, so the clock exists for the picker's whole life.
    const FixedClock clock{QDate(2026, 12, 20)};
    DateTimePicker picker{clock, DateFormat::Long};
};

TEST_F(FocusedPicker, upAndDownStepEachPartOfTheDate)
{
    // Stepping the month wraps inside the year without carrying: up from 20 December 2026 gives 20
    // January 2026, not 2027.
    const struct
    {
        QDateTimeEdit::Section section;
        Qt::Key key;
        QDate date;
    } cases[] = {
        {QDateTimeEdit::DaySection, Qt::Key_Up, QDate(2026, 12, 21)},
        {QDateTimeEdit::DaySection, Qt::Key_Down, QDate(2026, 12, 19)},
        {QDateTimeEdit::MonthSection, Qt::Key_Up, QDate(2026, 1, 20)},
        {QDateTimeEdit::MonthSection, Qt::Key_Down, QDate(2026, 11, 20)},
        {QDateTimeEdit::YearSection, Qt::Key_Up, QDate(2027, 12, 20)},
        {QDateTimeEdit::YearSection, Qt::Key_Down, QDate(2025, 12, 20)},
    };
    for (const auto &[section, key, date] : cases) {
        // Puts back 20 December 2026, so that a row doesn't depend on the step made by the row
        // before.
        picker.setDate(clock.today());
        // The current section decides which part of the date the arrow key steps.
        picker.setCurrentSection(section);
        press(key);
        EXPECT_EQ(picker.date(), date) << section << " " << key;
        EXPECT_EQ(shown(picker), Culture::current().longDate(date));
    }
}

TEST_F(FocusedPicker, aTypedDateIsTaken)
{
    // A month may be typed as a number, in full or as a beginning that fits one month: "мар" is
    // March, but "ию" fits both June and July, so the date stays. The short form is read although
    // the picker shows the long one. The two forms differ on a day that doesn't exist: "31 февраля
    // 2025 г." becomes 28 February, while "31.02.2025" is refused.
    const struct
    {
        QDateTimeEdit::Section over; // NoSection: the whole text
        const char16_t *typed;
        QDate date;
    } cases[] = {
        {QDateTimeEdit::DaySection, u"7", QDate(2026, 12, 7)},
        {QDateTimeEdit::DaySection, u"31", QDate(2026, 12, 31)},
        {QDateTimeEdit::MonthSection, u"мар", QDate(2026, 3, 20)},
        {QDateTimeEdit::MonthSection, u"Мая", QDate(2026, 5, 20)},
        {QDateTimeEdit::MonthSection, u"3", QDate(2026, 3, 20)},
        {QDateTimeEdit::YearSection, u"2030", QDate(2030, 12, 20)},
        {QDateTimeEdit::NoSection, u"5 марта 2025 г.", QDate(2025, 3, 5)},
        {QDateTimeEdit::NoSection, u"05.03.2025", QDate(2025, 3, 5)},
        {QDateTimeEdit::NoSection, u"1 января 2000", QDate(2000, 1, 1)},
        // Not a date: the picker keeps its date.
        {QDateTimeEdit::NoSection, u"абв", QDate(2026, 12, 20)},
        // A day past the month's end is the month's last day, as Qt reads it.
        {QDateTimeEdit::NoSection, u"31 февраля 2025 г.", QDate(2025, 2, 28)},
        {QDateTimeEdit::NoSection, u"31.02.2025", QDate(2026, 12, 20)},
        {QDateTimeEdit::MonthSection, u"ию", QDate(2026, 12, 20)},
    };
    for (const auto &[over, typed, date] : cases) {
        picker.setDate(clock.today());
        typeOver(over, QString::fromUtf16(typed));
        // Return ends the typing, and the picker then reads the text.
        press(Qt::Key_Return);
        EXPECT_EQ(picker.date(), date) << QString::fromUtf16(typed).toStdString();
        // Holds for refused text too: after "абв" the line shows the long form of the kept date
        // again.
        EXPECT_EQ(shown(picker), Culture::current().longDate(date));
        EXPECT_EQ(picker.text(), Culture::current().longDate(date));
    }
}

TEST_F(FocusedPicker, aTypedDateIsTakenWhenTheFocusLeaves)
{
    QLineEdit elsewhere;
    elsewhere.show();
    typeOver(QDateTimeEdit::NoSection, u"9 мая 2025 г."_s);
    // No Return is pressed here, so the loss of focus alone has to make the picker read the text.
    elsewhere.setFocus();
    EXPECT_EQ(picker.date(), QDate(2025, 5, 9));
}

// The widest date of every month, in the picker's own font, fits the width its text is shown in.
TEST(DateTimePicker, itsWidthShowsEveryDateWhole)
{
    const FixedClock clock(QDate(2026, 12, 20));
    for (const QString &family : {u"Liberation Sans"_s, u"DejaVu Sans"_s}) {
        DateTimePicker picker(clock, DateFormat::Long);
        picker.setFont(QFont(family, 12, QFont::Bold));
        // The size hint depends on the font, so the font has to be set first.
        picker.resize(picker.sizeHint());
        picker.show();
        for (int month = 1; month <= 12; ++month) {
            // Day 28 exists in every month and has two digits, so the twelve texts differ in the
            // month's name alone.
            picker.setDate(QDate(2026, month, 28));
            EXPECT_LE(shownWidth(picker), availableWidth(picker)) << shown(picker).toStdString();
        }
    }
}

TEST(DateTimePicker, typedDatesAreReadInThePatternsOrder)
{
    const QLocale russian(u"ru_RU"_s);
    const QLocale english(u"en_US"_s);
    const struct
    {
        const char16_t *text;
        const char16_t *pattern;
        // A reference to one of the two locales above, which must therefore outlive the table.
        const QLocale &locale;
        // A null date means that the text must be refused.
        QDate date;
    } cases[] = {
        {u"19 декабря 2024 г.", u"d MMMM y 'г.'", russian, QDate(2024, 12, 19)},
        {u"19 дек 24", u"d MMMM y 'г.'", russian, QDate(2024, 12, 19)},
        {u"19.12.2024", u"dd.MM.y", russian, QDate(2024, 12, 19)},
        {u"December 19, 2024", u"MMMM d, y", english, QDate(2024, 12, 19)},
        {u"12/19/2024", u"M/d/y", english, QDate(2024, 12, 19)},
        {u"19/12/2024", u"M/d/y", english, QDate()},
        {u"19 2024", u"d MMMM y 'г.'", russian, QDate()},
        {u"19 ма 2024", u"d MMMM y 'г.'", russian, QDate()},
        {u"", u"d MMMM y 'г.'", russian, QDate()},
    };
    // The pattern gives the order of the parts: "19/12/2024" under "M/d/y" would need a 19th month
    // and is refused. "19 дек 24" shows that a shortened month and a two-digit year are read, the
    // latter as 2024. "19 ма 2024" fits both March and May and gives no date.
    for (const auto &[text, pattern, locale, date] : cases) {
        EXPECT_EQ(readTypedDate(QString::fromUtf16(text), QString::fromUtf16(pattern), locale),
                  date)
            << QString::fromUtf16(text).toStdString();
    }
}

TEST(DateTimePicker, qtFormatsOfIcuPatterns)
{
    // A lone y becomes yyyy, because Qt has no single-letter year, while yy stays. E turns into d
    // for the weekday and L into M for the month. The era letter G is dropped but the blank before
    // it stays. Quoted text passes unchanged, so the d in 'de' isn't taken for a day.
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
