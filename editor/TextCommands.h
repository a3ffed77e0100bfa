// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor's commands over its text area, as plain functions: whole-text and selection
// formatting, paragraph alignment, find and the date stamp. The window's handlers call these;
// tests call them on a bare QTextEdit.
//
// Find shows its matches as the area's highlights, over the text rather than in it, so the
// document, its undo history and its modified mark stay as they were and the highlights never
// reach a saved file. A new find replaces the previous one's highlights.

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringView>

class QTextEdit;

namespace editor {
class RichTextArea;
}

namespace editor {

// The colour of find highlights.
inline const QColor findHighlight{0xad, 0xff, 0x2f}; // GreenYellow

// Selects the whole text.
void selectWholeText(QTextEdit &area);
// Repaints the area and leaves the caret at position 0 with nothing selected.
void caretToStart(QTextEdit &area);
// The selection's background colour.
void setSelectionBackground(QTextEdit &area, const QColor &colour);
// The whole text's background or text colour; the caret then goes to the start.
void colourWholeBackground(QTextEdit &area, const QColor &colour);
void colourWholeText(QTextEdit &area, const QColor &colour);
// The selection's text colour; with nothing selected, the colour of the text typed next.
// The selection stays.
void setSelectionTextColour(QTextEdit &area, const QColor &colour);
// The selection's font; nothing happens when nothing is selected.
void setSelectionFont(QTextEdit &area, const QFont &font);
// Aligns the paragraphs the selection touches (the caret's paragraph without a selection),
// then collapses the selection to its start.
void alignParagraphs(QTextEdit &area, Qt::Alignment alignment);

// Start positions of the occurrences of `term` in `text`, ignoring case, left to right and not
// overlapping. None for an empty term.
QList<qsizetype> findAll(QStringView text, QStringView term);
// Highlights every occurrence of `term` in the area (replacing the previous find's highlights)
// and selects the last one; with none, the selection stays. Returns the number found.
qsizetype showOccurrences(RichTextArea &area, const QString &term);

// "Дата: " and the date text.
QString dateStamp(const QString &dateText);
// Appends text at the very end, in the area's own font and colour, without a line break.
void appendPlain(QTextEdit &area, const QString &text);

} // namespace editor
