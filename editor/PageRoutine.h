// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor's printout: the document's text as plain lines of at most 74 characters that fit
// the width between the margins, at most 50 lines a page, all in one font and in black, with none
// of the document's formatting. An empty line prints nothing and takes no space. The position of
// the next character to print is the caller's (the editor keeps one for the whole program), so a
// job that stops half-way is continued by the next one.

#include <QFont>
#include <QStringList>
#include <QStringView>

#include <functional>

class QTextDocument;

namespace toolkit {
class PageSurface;
}

namespace editor {

inline constexpr int linesPerPage = 50;
inline constexpr int charactersPerLine = 74;

// The document's text split at its paragraph and line breaks, pictures left out.
QStringList printedLines(const QTextDocument &document);

// How many characters of `rest` (the unprinted rest of a line) go on one printed line `width`
// wide, where `measure` gives the width of a text: all of it when it is at most 74 characters
// and fits. Otherwise the longest start of it that fits and has at most 74 characters, ended
// just after its last blank; a word longer than the line is cut at the last character that
// fits. Never less than one character.
qsizetype pieceLength(QStringView rest, qreal width,
                      const std::function<qreal(QStringView)> &measure);

// Draws the page that starts at startLine/startChar and moves them past it. Returns true while
// more pages follow; after the last page both are back at 0.
bool printPage(const QStringList &lines, const QFont &font, toolkit::PageSurface &surface,
               qint32 &startLine, qint32 &startChar);

} // namespace editor
