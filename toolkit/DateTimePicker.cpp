#include "toolkit/DateTimePicker.h"

#include "toolkit/Clock.h"
#include "toolkit/Culture.h"

#include <QLocale>

namespace toolkit {

DateTimePicker::DateTimePicker(const Clock &clock, DateFormat format, QWidget *parent)
    : QDateEdit(parent)
    , m_format(format)
{
    setCalendarPopup(true);
    setFormat(format);
    setDate(clock.today());
}

void DateTimePicker::setFormat(DateFormat format)
{
    m_format = format;
    const Culture &culture = Culture::current();
    // The locale first: it names the months that the display format shows and reads.
    setLocale(QLocale(culture.name()));
    setDisplayFormat(qtDateFormat(format == DateFormat::Short ? culture.shortDatePattern()
                                                              : culture.longDatePattern()));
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
