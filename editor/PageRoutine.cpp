// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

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

namespace {

// A piece never ends between the two halves of a character outside the basic plane.
qsizetype wholeCharacters(QStringView rest, qsizetype length)
{
    if (length > 1 && length < rest.size() && rest[length - 1].isHighSurrogate()) {
        return length - 1;
    }
    return length;
}

// Blanks at the end of a piece draw nothing: they may stand beyond the right margin.
QStringView withoutTrailingBlanks(QStringView piece)
{
    while (!piece.isEmpty() && piece.back() == QLatin1Char(' ')) {
        piece.chop(1);
    }
    return piece;
}

} // namespace

qsizetype pieceLength(QStringView rest, qreal width,
                      const std::function<qreal(QStringView)> &measure)
{
    const auto fits = [&](qsizetype length) {
        return measure(withoutTrailingBlanks(rest.first(length))) <= width;
    };
    qsizetype fit = wholeCharacters(rest, std::min<qsizetype>(rest.size(), charactersPerLine));
    if (!fits(fit)) {
        // The width grows with the length: bisect between a start that fits and one that does
        // not.
        qsizetype fitting = 0;
        qsizetype tooWide = fit;
        while (tooWide - fitting > 1) {
            const qsizetype middle = (fitting + tooWide) / 2;
            (fits(middle) ? fitting : tooWide) = middle;
        }
        fit = wholeCharacters(rest, std::max<qsizetype>(fitting, 1));
    }
    if (fit == rest.size()) {
        return fit;
    }
    // A blank at the very start would make a piece of one blank; break inside the word instead.
    const qsizetype blank = rest.first(fit).lastIndexOf(QLatin1Char(' '));
    return blank > 0 ? blank + 1 : fit;
}

bool printPage(const QStringList &lines, const QFont &font, toolkit::PageSurface &surface,
               qint32 &startLine, qint32 &startChar)
{
    const QPointF origin = surface.marginBounds().topLeft();
    const qreal lineHeight = surface.lineHeight(font);
    const qreal width = surface.marginBounds().right() - origin.x();
    const auto measure = [&](QStringView piece) {
        return surface.textWidth(piece.toString(), font);
    };
    int printed = 0;
    while (startLine < lines.size() && printed < linesPerPage) {
        const QString &line = lines.at(startLine);
        while (printed < linesPerPage && startChar < line.size()) {
            const QStringView rest = QStringView(line).sliced(startChar);
            const qsizetype length = pieceLength(rest, width, measure);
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
