// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The user's regional settings, read through ICU: number reading and writing in the general
// format, the infinity and not-a-number symbols, the short and long date. One place for every
// window; nothing else converts numbers (the C library follows the Russian locale once Qt starts,
// so std::stod and printf are wrong for files and the interface).
//
// Reading is called once per cell when a table of 100 000 rows is summed or loaded, so the common
// shape ([-]digits[,digits]) takes an ASCII fast path; everything else (blanks, group
// separators, exponents, the symbols) goes through ICU's number parser, which is also the
// reference the fast path is tested against. Writing, called once per cell shown, likewise
// writes plain integers and short decimals without the general conversion.

#include <QByteArrayView>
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
    // Tests and start-up pin the culture ("ru_RU", "en_US"). References to an earlier current
    // culture stay valid: every culture made lives until the program ends.
    static void setCurrent(const QString &localeName);
    // The locale name current() starts from: the first of LC_ALL, LC_NUMERIC, LANG that is set.
    static QString environmentLocaleName();

    explicit Culture(const QString &localeName);
    ~Culture();
    Culture(const Culture &) = delete;
    Culture &operator=(const Culture &) = delete;

    QString name() const; // "ru_RU"
    QChar decimalSeparator() const;
    QChar groupSeparator() const;
    QString infinitySymbol() const;
    QString nanSymbol() const;

    // Blanks around, a sign, group separators between the digits of the whole part (under ru a
    // plain blank, U+00A0 and U+202F), the decimal separator and an exponent; also the culture's
    // infinity and not-a-number symbols. Fails on the empty text, any other text and overflow.
    std::optional<double> parse(QStringView text) const;
    // General format: at most 15 significant digits, exponent form from 1E+15 up and 1E-05 down,
    // negative zero as "0", the culture's infinity and not-a-number symbols.
    QString format(double value) const;

    // The two halves of parse(), apart for tests and benchmarks. parseFast() answers only texts
    // of the shape [-]digits[<decimal separator>digits] and gives nullopt for any other;
    // parseGeneral() is the ICU path and answers every text. Likewise format() writes the
    // common values through writePlain() and leaves the others to formatGeneral(), which writes
    // every value.
    std::optional<double> parseFast(QStringView text) const;
    std::optional<double> parseGeneral(QStringView text) const;
    QString formatGeneral(double value) const;

    // The fast halves for threads that hold no culture: they use nothing shared, and the decimal
    // separator is given. readPlain() is parseFast(), for UTF-8 too (nullopt when the separator
    // is not ASCII). writePlain() writes what format() writes for integers below 1E+15 and for
    // decimals of at most 15 significant digits from 0,0001 on, as UTF-8, and returns its
    // length; 0 for a value only formatGeneral() writes.
    static std::optional<double> readPlain(QStringView text, char16_t separator);
    static std::optional<double> readPlain(QByteArrayView utf8, char16_t separator);
    static int writePlain(double value, char16_t separator, char (&utf8)[64]);

    QString shortDate(QDate date) const; // 19.12.2024
    QString longDate(QDate date) const;  // 19 декабря 2024 г.
    // The same formats as ICU date patterns ("dd.MM.y", "d MMMM y 'г'.").
    QString shortDatePattern() const;
    QString longDatePattern() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
