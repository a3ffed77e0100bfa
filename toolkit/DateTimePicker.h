#pragma once

// A date picker that shows and returns its date as the culture's short or long date text and
// starts at the clock's today. The culture's ICU date pattern becomes the QDateEdit's display
// format, with the culture's locale for the month names, so what the field shows, what the user
// types and edits, and text() are one and the same text.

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

private:
    DateFormat m_format;
};

// The Qt display format of an ICU date pattern: "d MMMM y 'г'." → "d MMMM yyyy 'г'.". Fields
// other than day, month, year and weekday are dropped.
QString qtDateFormat(const QString &icuPattern);

} // namespace toolkit
