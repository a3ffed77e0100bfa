/*
 * Converts between RTF and plain text in two functions that share no state. read() scans the bytes
 * once, tracking brace depth, and gathers characters and paragraph breaks in a string that
 * replaces the document's content at the end. write() escapes the document's plain text between a
 * fixed header and a closing brace, so formatting is not carried.
 */
#include "Rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

// A first, plain-text-only version; the full reader and writer replace it.
bool read(const QByteArray &data, QTextDocument &document, QString *error)
{
    if (!data.startsWith("{\\rtf")) {
        if (error) {
            *error = QStringLiteral("Файл не является документом RTF.");
        }
        return false;
    }
    QString text;
    int depth = 0;
    // Depth 1 is the document's own group; plain characters in deeper groups, such as font names,
    // are dropped.
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            qsizetype j = i + 1;
            while (j < data.size() && std::isalpha(static_cast<unsigned char>(data[j]))) {
                ++j;
            }
            const QByteArray word = data.mid(i + 1, j - i - 1);
            while (j < data.size()
                   && (data[j] == '-' || std::isdigit(static_cast<unsigned char>(data[j])))) {
                ++j;
            }
            // One space after a control word is its delimiter, not text: \fs24 Hi gives Hi.
            if (j < data.size() && data[j] == ' ') {
                ++j;
            }
            if (word == "par") {
                text += QLatin1Char('\n');
            }
            if (word.isEmpty() && j < data.size()) {
                text += QLatin1Char(data[j]);
                ++j;
            }
            // The loop's increment then lands on j.
            i = j - 1;
        } else if (c != '\r' && c != '\n' && depth == 1) {
            text += QLatin1Char(c);
        }
    }
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    document.setPlainText(text);
    return true;
}

QByteArray write(const QTextDocument &document)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Verdana;}}\\uc1\n";
    const QString text = document.toPlainText();
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) {
            out += "\\par\n";
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(c.unicode());
        } else if (c.unicode() < 128) {
            out += char(c.unicode());
        } else {
            out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        }
    }
    out += "}\n";
    return out;
}

} // namespace rtf
