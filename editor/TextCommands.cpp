// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/TextCommands.h"

#include "editor/RichTextArea.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace editor {

void selectWholeText(QTextEdit &area)
{
    QTextCursor cursor(area.document());
    cursor.select(QTextCursor::Document);
    area.setTextCursor(cursor);
}

void caretToStart(QTextEdit &area)
{
    area.viewport()->update();
    QTextCursor cursor(area.document());
    cursor.setPosition(0);
    area.setTextCursor(cursor);
}

void setSelectionBackground(QTextEdit &area, const QColor &colour)
{
    QTextCharFormat format;
    format.setBackground(colour);
    area.textCursor().mergeCharFormat(format);
}

void colourWholeBackground(QTextEdit &area, const QColor &colour)
{
    selectWholeText(area);
    setSelectionBackground(area, colour);
    caretToStart(area);
}

void colourWholeText(QTextEdit &area, const QColor &colour)
{
    selectWholeText(area);
    QTextCharFormat format;
    format.setForeground(colour);
    area.textCursor().mergeCharFormat(format);
    caretToStart(area);
}

void setSelectionTextColour(QTextEdit &area, const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    area.mergeCurrentCharFormat(format);
}

void setSelectionFont(QTextEdit &area, const QFont &font)
{
    QTextCursor cursor = area.textCursor();
    if (!cursor.hasSelection()) {
        return;
    }
    QTextCharFormat format;
    format.setFont(font);
    cursor.mergeCharFormat(format);
}

void alignParagraphs(QTextEdit &area, Qt::Alignment alignment)
{
    QTextCursor cursor = area.textCursor();
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    cursor.setPosition(cursor.selectionStart());
    area.setTextCursor(cursor);
}

QList<qsizetype> findAll(QStringView text, QStringView term)
{
    QList<qsizetype> starts;
    if (term.isEmpty()) {
        return starts;
    }
    for (qsizetype at = text.indexOf(term, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(term, at + term.size(), Qt::CaseInsensitive)) {
        starts << at;
    }
    return starts;
}

qsizetype showOccurrences(RichTextArea &area, const QString &term)
{
    QTextDocument *document = area.document();
    // The raw text keeps one character per document position, so its indexes are positions.
    const QList<qsizetype> starts = findAll(document->toRawText(), term);
    QList<QTextCursor> ranges;
    ranges.reserve(starts.size());
    // Inside an edit block a cursor does not measure its line when it moves, which on a long
    // text would mean shaping every matched paragraph again. The block changes nothing.
    QTextCursor batch(document);
    batch.beginEditBlock();
    for (const qsizetype start : starts) {
        QTextCursor range(document);
        range.setPosition(int(start));
        range.setPosition(int(start + term.size()), QTextCursor::KeepAnchor);
        ranges.append(range);
    }
    batch.endEditBlock();
    if (!ranges.isEmpty()) {
        area.setTextCursor(ranges.constLast());
    }
    area.setFindHighlights(ranges, findHighlight);
    return starts.size();
}

QString dateStamp(const QString &dateText)
{
    return u"Дата: "_s + dateText;
}

void appendPlain(QTextEdit &area, const QString &text)
{
    QTextCursor cursor(area.document());
    cursor.movePosition(QTextCursor::End);
    // An empty format: the area's own font and colour, not those of the text before it.
    cursor.insertText(text, QTextCharFormat());
}

} // namespace editor
