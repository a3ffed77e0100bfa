#pragma once

// A date picker that shows and returns its date as the culture's short or long date text and
// starts at the clock's today.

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
    // The displayed text in the chosen format.
    QString text() const;

protected:
    QString textFromDateTime(const QDateTime &dateTime) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    DateFormat m_format;
};

} // namespace toolkit
