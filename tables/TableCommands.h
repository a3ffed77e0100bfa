// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid commands both table windows share: rows and cells (numbering, add, hide, show, clear,
// delete, clear the whole table, highlight, font, find, date stamp), the table clipboard (row and
// cell copy and paste into the window's copy buffer, cutted, the Ctrl+C/X/V routing), table files
// (open, save, the write that the save questions use), printing with its page routine and the
// text preview, and the return and closing questions with their save step. Each window owns one
// instance, built from its TableSettings (TableSettings.h lists what differs between the
// windows); the window's handlers are one-line calls of these members. The work on the grid
// itself is in TableGrid.h, as functions testable without a window.

#include "tables/TableSettings.h"

#include <QString>

#include <optional>

class QKeyEvent;

namespace toolkit {
class Form;
class PageSurface;
struct FormClosingEventArgs;
struct Services;
} // namespace toolkit

namespace tables {

// Where a cell paste takes its text from.
enum class CellPaste {
    FromCopyBuffer,
    FromCellCopyTarget,              // the budget's context-menu paste: the total field
    FromCopyBufferClearingClipboard, // the calculation window's main-menu paste
};

class TableCommands
{
public:
    TableCommands(const TableSettings &settings, toolkit::Services &services);

    const TableSettings &settings() const { return m_settings; }

    // Start state when the window loads: the column count, one row, the page orientation.
    void loadStartState(int columns);

    // Rows and cells.
    void numberRow(int row); // the grid numbers rows from their position: nothing to write
    void addRow();
    void addColumn();
    void hideRows();
    void showWholeTable();
    void deleteRow();
    void clearOneRow();
    void clearWholeTable();
    void highlightCell();
    void cancelHighlight();
    void chooseFont();
    void findRows();
    void stampDate();

    // Clipboard.
    void copyRow();
    void pasteRow();
    void copyCell();
    void pasteCell(CellPaste source = CellPaste::FromCopyBuffer);
    // The window's key preview: Ctrl+C/X/V run the copy and paste items, except while a text
    // field or a cell editor has the keyboard, whose own keys they are then.
    void routeKey(const QKeyEvent &event);

    // Files.
    void open();
    void save();
    // Writes the table to `path` atomically; on failure `error` names the file and the reason.
    bool writeTableFile(const QString &path, QString *error = nullptr) const;
    // Appends the file's rows; false (with a message shown) when it cannot be read.
    bool readTableFile(const QString &path);

    // Printing.
    void print();
    bool printPage(toolkit::PageSurface &surface); // true: more pages follow
    void textPreview();

    // Leaving the window.
    void returnToMainMenu(toolkit::Form &window);
    void closingQuestion(toolkit::FormClosingEventArgs &e, const QString &windowTitle);

private:
    // Removes the whole rows selected, else the current row, with these messages; false (after
    // its message) when the table has no rows at all.
    bool removeSelectedOrCurrentRows(const QString &selectMessage, const QString &refusedMessage,
                                     bool namesRow);
    // The save step of the questions: nullopt when the dialog was cancelled, else whether the
    // table was written.
    std::optional<bool> saveAfterQuestion();

    TableSettings m_settings;
    toolkit::Services &m_services;
    int m_printBand = 0; // the column band the next page prints, with currentPrintRow
};

} // namespace tables
