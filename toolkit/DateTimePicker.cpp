// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/DateTimePicker.h"

#include "toolkit/Clock.h"
#include "toolkit/Culture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace toolkit {

DateTimePicker::DateTimePicker(const Clock &clock, DateFormat format, QWidget *parent)
    : QDateEdit(parent)
    , m_format(format)
{
    setCalendarPopup(true);
    setWrapping(true);
    setFormat(format);
    setDate(clock.today());
}

void DateTimePicker::setFormat(DateFormat format)
{
    m_format = format;
    const Culture &culture = Culture::current();
    // The locale first: it names the months that the display format shows and reads.
    setLocale(QLocale(culture.name()));
    setDisplayFormat(qtDateFormat(pattern()));
}

QString DateTimePicker::pattern() const
{
    const Culture &culture = Culture::current();
    return m_format == DateFormat::Short ? culture.shortDatePattern() : culture.longDatePattern();
}

QValidator::State DateTimePicker::validate(QString &input, int &pos) const
{
    // Qt refuses every key that does not keep the text in the display format, so a date typed
    // another way, or a month typed as a number, never got in: let anything be typed, and read
    // it when the typing ends.
    const QValidator::State state = QDateEdit::validate(input, pos);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void DateTimePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        takeTypedDate();
    }
    QDateEdit::keyPressEvent(event);
}

void DateTimePicker::focusOutEvent(QFocusEvent *event)
{
    takeTypedDate();
    QDateEdit::focusOutEvent(event);
}

// A text the display format reads is Qt's to take; any other is read here. What is no date
// is left to Qt, which puts the last date back.
void DateTimePicker::takeTypedDate()
{
    QString typed = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    if (QDateEdit::validate(typed, position) == QValidator::Acceptable) {
        return;
    }
    const QDate date = readTypedDate(lineEdit()->text(), pattern(), locale());
    if (date.isValid()) {
        setDate(date);
    }
}

QDate readTypedDate(const QString &text, const QString &icuPattern, const QLocale &locale)
{
    // The order of the day, month and year in the pattern, quoted text left out.
    QString order;
    bool quoted = false;
    for (const QChar c : icuPattern) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        }
        const char field = c == QLatin1Char('L') ? 'M' : c.toLatin1();
        if (!quoted && (field == 'd' || field == 'M' || field == 'y') && !order.contains(field)) {
            order += QLatin1Char(field);
        }
    }
    if (order.size() != 3) {
        return {};
    }

    QList<int> numbers;
    int month = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        if (text[i].isDigit()) {
            while (end < text.size() && text[end].isDigit()) {
                ++end;
            }
            bool ok = false;
            const int number = QStringView(text).sliced(i, end - i).toInt(&ok);
            if (!ok || end - i > 4) {
                return {};
            }
            numbers << number;
        } else if (text[i].isLetter()) {
            while (end < text.size() && text[end].isLetter()) {
                ++end;
            }
            const QString word = text.sliced(i, end - i).toLower();
            int named = 0;
            for (int m = 1; m <= 12; ++m) {
                for (const QString &name : {locale.monthName(m, QLocale::LongFormat),
                                            locale.standaloneMonthName(m, QLocale::LongFormat),
                                            locale.monthName(m, QLocale::ShortFormat),
                                            locale.standaloneMonthName(m, QLocale::ShortFormat)}) {
                    if (name.toLower().startsWith(word)) {
                        if (named != 0 && named != m) {
                            return {}; // the start of two months' names
                        }
                        named = m;
                    }
                }
            }
            if (named != 0) {
                if (month != 0) {
                    return {};
                }
                month = named;
            }
        } else {
            end = i + 1;
        }
        i = end;
    }

    int day = 0;
    int year = 0;
    if (month != 0) {
        order.remove(QLatin1Char('M'));
    }
    if (numbers.size() != order.size()) {
        return {};
    }
    for (qsizetype k = 0; k < order.size(); ++k) {
        (order[k] == QLatin1Char('d')       ? day
             : order[k] == QLatin1Char('M') ? month
                                            : year)
            = numbers[k];
    }
    if (year < 100) {
        year += 2000;
    }
    return QDate(year, month, day);
}

QString DateTimePicker::text() const
{
    const Culture &culture = Culture::current();
    return m_format == DateFormat::Short ? culture.shortDate(date()) : culture.longDate(date());
}

QString qtDateFormat(const QString &icuPattern)
{
    QString out;
    const qsizetype length = icuPattern.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = icuPattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text and the doubled quote are written alike in both notations.
            const qsizetype end = icuPattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? length : end + 1;
            out += QStringView(icuPattern).sliced(i, stop - i);
            i = stop;
            continue;
        }
        if (!(c.isLetter() && c.unicode() < 128)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < length && icuPattern[i + run] == c) {
            ++run;
        }
        switch (c.toLatin1()) {
        case 'd':
            out += run == 1 ? QStringLiteral("d") : QStringLiteral("dd");
            break;
        case 'M':
        case 'L':
            out += QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
            break;
        case 'y':
            out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'E':
        case 'c':
            out += run <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
            break;
        default:
            break;
        }
        i += run;
    }
    return out;
}

} // namespace toolkit
