#include "editor/PageRoutine.h"

#include "toolkit/Printing.h"

#include <QTextDocument>

namespace editor {

QStringList printedLines(const QTextDocument &document)
{
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text.split(QLatin1Char('\n'));
}

qsizetype pieceLength(QStringView rest)
{
    if (rest.size() <= charactersPerLine) {
        return rest.size();
    }
    // A blank at the very start would make a piece of one blank; break inside the word instead.
    const qsizetype blank = rest.first(charactersPerLine).lastIndexOf(QLatin1Char(' '));
    return blank > 0 ? blank + 1 : charactersPerLine;
}

bool printPage(const QStringList &lines, const QFont &font, toolkit::PageSurface &surface,
               qint32 &startLine, qint32 &startChar)
{
    const QPointF origin = surface.marginBounds().topLeft();
    const qreal lineHeight = surface.lineHeight(font);
    int printed = 0;
    while (startLine < lines.size() && printed < linesPerPage) {
        const QString &line = lines.at(startLine);
        while (printed < linesPerPage && startChar < line.size()) {
            const QStringView rest = QStringView(line).sliced(startChar);
            const qsizetype length = pieceLength(rest);
            surface.drawText(rest.first(length).toString(), font, Qt::black,
                             {origin.x(), origin.y() + printed * lineHeight});
            ++printed;
            startChar += qint32(length);
        }
        if (startChar >= line.size()) {
            ++startLine;
            startChar = 0;
        }
    }
    if (startLine < lines.size()) {
        return true;
    }
    startLine = 0;
    startChar = 0;
    return false;
}

} // namespace editor
