#pragma once

// The user's regional settings, read through ICU: number reading and writing in the general
// format, the infinity and not-a-number symbols, the short and long date. One place for every
// window; nothing else converts numbers (the C library follows the Russian locale once Qt starts,
// so std::stod and printf are wrong for files and the interface).

#include <QDate>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace toolkit {

class Culture
{
public:
    // From LC_ALL, LC_NUMERIC, LANG, in that order ("ru_RU.UTF-8" → ru_RU); en_US when unset.
    static const Culture &current();
    // Tests and start-up pin the culture ("ru_RU", "en_US").
    static void setCurrent(const QString &localeName);

    explicit Culture(const QString &localeName);
    ~Culture();
    Culture(const Culture &) = delete;
    Culture &operator=(const Culture &) = delete;

    QString name() const;
    QChar decimalSeparator() const;

    // Blanks around, a sign, group separators (under ru both U+00A0 and a plain blank), the
    // decimal separator and an exponent; fails on the empty text, other text and overflow.
    std::optional<double> parse(QStringView text) const;
    // General format: at most 15 significant digits, exponent form from 1E+15 up and 1E-05 down,
    // negative zero as "0", the culture's infinity and not-a-number symbols.
    QString format(double value) const;

    QString shortDate(QDate date) const; // 19.12.2024
    QString longDate(QDate date) const;  // 19 декабря 2024 г.

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
