// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Everything in which the two table windows differ, handed to TableCommands by each window once
// its controls exist. The commands themselves are the same for both; a window only fills this in.
//
// Parameters:
//  - controls: the grid; the find field; the date picker the date stamp copies; the copy buffer
//    (the text box every row and cell copy fills and every paste reads); the cell-copy target
//    (a second text box that receives every cell copy: the budget's total field, the
//    calculator's first operand); the limit field (budget only);
//  - the window's own fields and components: cutted, currentPrintRow, the print document, the
//    print dialog options, the save dialog and the font dialog;
//  - the main-menu items the Ctrl+C/X/V routing clicks;
//  - messages: the delete-row select message, the delete-row refusal (with or without the
//    row's position after it), the return and closing questions;
//  - variants: add row needs columns (calculation); clear whole table keeps one empty row
//    (budget); a cell copy empties the system clipboard afterwards (budget); the save dialog's
//    settings made before every showing (calculation); the limit-of-funds column and the
//    first-row columns a save fills with "0" (budget); landscape pages (budget).

#include "toolkit/Dialogs.h"
#include "toolkit/Printing.h"

#include <QString>

#include <optional>
#include <vector>

class QAction;
class QLineEdit;
class QWidget;

namespace toolkit {
class DateTimePicker;
class Grid;
} // namespace toolkit

namespace tables {

// The main-menu items the keyboard routing clicks.
struct KeyRoutes
{
    QAction *copyRow = nullptr;
    QAction *copyCell = nullptr;
    QAction *pasteRow = nullptr;
    QAction *pasteCell = nullptr;
};

enum class ClearTable {
    KeepOneEmptyRow, // one empty row above the row for new entries
    OnlyNewRow,
};

// Save dialog settings made before every showing of the save command.
struct SaveDialogPreset
{
    QString filter;
    int filterIndex = 1;
    bool restoreDirectory = false;
};

struct TableSettings
{
    // Controls.
    toolkit::Grid *grid = nullptr;
    QWidget *findField = nullptr; // a QLineEdit, QPlainTextEdit or QTextEdit
    toolkit::DateTimePicker *datePicker = nullptr;
    QWidget *copyBuffer = nullptr; // a QLineEdit, QPlainTextEdit or QTextEdit
    QWidget *cellCopyTarget = nullptr;
    QLineEdit *limitField = nullptr; // with limitColumn

    // The window's fields and components.
    bool *cutted = nullptr;
    int *currentPrintRow = nullptr;
    toolkit::PrintDocument *printDocument = nullptr;
    toolkit::PrintDialogOptions *printDialog = nullptr;
    toolkit::FileRequest *saveFileDialog = nullptr;
    toolkit::FontRequest *fontDialog = nullptr;

    KeyRoutes keyRoutes;

    // Messages.
    QString deleteSelectMessage;
    QString deleteRefusedMessage;
    bool deleteRefusedNamesRow = false; // the row's position follows the text
    QString returnQuestion;
    QString closingQuestion;

    // Variants.
    bool addRowNeedsColumns = false;
    ClearTable clearTable = ClearTable::OnlyNewRow;
    bool cellCopyClearsClipboard = false;
    std::optional<SaveDialogPreset> saveDialogPreset;
    int limitColumn = -1;             // the first row's cell that carries the limit of funds
    std::vector<int> zeroedAfterSave; // first-row cells set to "0" when they hold ""
    bool landscape = false;
};

} // namespace tables
