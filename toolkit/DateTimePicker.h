// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A date picker that shows and returns its date as the culture's short or long date text and
// starts at the clock's today. The culture's ICU date pattern becomes the QDateEdit's display
// format, with the culture's locale for the month names, so what the field shows, what the user
// types and edits, and text() are one and the same text. Up and Down step the day, the month or
// the year under the cursor, going round at the end of each; a date typed over the whole text
// or a part of it (a month by its number or the start of its name) is read when Enter is pressed
// or the focus leaves, and a text that is no date gives the date back.

#include <QDateEdit>

namespace toolkit {

class Clock;

enum class DateFormat { Short, Long };

class DateTimePicker : public QDateEdit
{
    Q_OBJECT
public:
    DateTimePicker(const Clock &clock, DateFormat format, QWidget *parent = nullptr);

    DateFormat format() const { return m_format; }
    void setFormat(DateFormat format);
    // The date in the chosen format of the current culture.
    QString text() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString pattern() const;
    void takeTypedDate();

    DateFormat m_format;
};

// The date in a text a person typed for an ICU date pattern: the day, the month and the year in
// the pattern's order, as numbers, or the month as the start of one month's name in the locale
// (any case, any of its forms); other words are left out. A two-digit year is in this century.
// Invalid when the text holds no such date.
QDate readTypedDate(const QString &text, const QString &icuPattern, const QLocale &locale);

// The Qt display format of an ICU date pattern: "d MMMM y 'г'." → "d MMMM yyyy 'г'.". Fields
// other than day, month, year and weekday are dropped.
QString qtDateFormat(const QString &icuPattern);

} // namespace toolkit
