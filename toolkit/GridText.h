#pragma once

// The grid's text conversions: the text form of numbers and number reading with fast paths for
// the common cases (plain integers and short decimals), falling back to Culture for everything
// else, so that what they produce is always what Culture would; and the few UTF-8 helpers the
// compact row storage needs. Pure functions, tested against Culture.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace toolkit::gridtext {

// Culture::current().format(value), faster for integers below 1E+15 and for decimals of at most
// 15 significant digits between 0,0001 and 1E+15.
QString numberText(double value);
// The same text appended as UTF-8.
void appendNumberUtf8(double value, QByteArray &out);

// Culture::current().parse(text), faster for [-]digits[<decimal separator>digits].
std::optional<double> readNumber(QStringView text);
std::optional<double> readNumberUtf8(QByteArrayView text);

// Appends text as UTF-8 with every tab and line break (CR, LF or CR LF) written as one blank.
void appendFlattenedUtf8(QStringView text, QByteArray &out);

// One pass over a file line: its tabs, and whether its bytes can be kept as they are (valid
// UTF-8, unless the caller checked that already, without a carriage return or a line feed).
struct LineScan
{
    qsizetype tabs = 0;
    bool storable = true;
};
LineScan scanLine(QByteArrayView line, bool checkUtf8 = true);

// True when the text holds a tab, a carriage return or a line feed.
bool hasTabOrLineBreak(QStringView text);
bool hasTabOrLineBreak(QByteArrayView text);

} // namespace toolkit::gridtext
