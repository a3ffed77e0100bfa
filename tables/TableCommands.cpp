// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TableCommands.h"

#include "tables/TableGrid.h"
#include "tables/TablePrinting.h"
#include "tables/TextBoxes.h"
#include "toolkit/Clipboard.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"

#include <QLineEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tables {

using toolkit::CellRef;
using toolkit::Grid;

// The hooks set here capture this object, so it has to stay at its address for as long as the
// print document or the grid may call them. The settings are copied, but the grid, the dialogs,
// the cut flag and the print row behind their pointers stay shared with the rest of the window.
TableCommands::TableCommands(const TableSettings &settings, toolkit::Services &services)
    : m_settings(settings)
    , m_services(services)
{
    Q_ASSERT(m_settings.grid && m_settings.cutted && m_settings.currentPrintRow
             && m_settings.printDocument && m_settings.printDialog && m_settings.saveFileDialog
             && m_settings.fontDialog);
    // Printing takes one page per call and keeps its place between calls, so each run has to begin
    // again at row 0 and band 0; otherwise it would carry on from where an earlier one stopped.
    m_settings.printDocument->beginPrint = [this] {
        *m_settings.currentPrintRow = 0;
        m_printBand = 0;
    };
    m_settings.grid->onCellTooLongToEdit = [this] {
        m_services.dialogs.message(
            u"Текст этой ячейки слишком длинный (больше 1 МБ), чтобы править его в таблице."_s);
    };
}

void TableCommands::loadStartState(int columns)
{
    Grid &grid = *m_settings.grid;
    if (grid.columnCount() != columns) {
        grid.setColumnCount(columns);
    }
    grid.setRowCount(1);
    m_settings.printDocument->landscape = m_settings.landscape;
}

void TableCommands::numberRow(int)
{
    // Row headers show position + 1, computed by the grid for each painted row.
}

void TableCommands::addRow()
{
    Grid &grid = *m_settings.grid;
    if (m_settings.addRowNeedsColumns && grid.columnCount() == 0) {
        m_services.dialogs.message(u"Сначала добавьте столбцы!"_s);
        return;
    }
    std::vector<int> rows = grid.selectedRows();
    // From the bottom up, so that every insertion lands above the row it was meant for.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // With rows 2 and 5 selected, 5 is handled first and index 2 still holds; the other way round,
    // the row meant by 5 would already be at 6. Without selected rows nothing is added.
    for (const int row : rows) {
        grid.insertRows(row, 1);
    }
}

void TableCommands::addColumn()
{
    m_settings.grid->appendColumn({});
}

void TableCommands::hideRows()
{
    Grid &grid = *m_settings.grid;
    grid.setRowsVisible(grid.selectedRows(), false);
}

void TableCommands::showWholeTable()
{
    Grid &grid = *m_settings.grid;
    grid.showAllRows();
    grid.clearSelection();
}

// The result tells whether the table had rows, not whether one was removed: it is true as well
// after the message that asks for a selection and after a refused removal.
bool TableCommands::removeSelectedOrCurrentRows(const QString &selectMessage,
                                                const QString &refusedMessage, bool namesRow)
{
    Grid &grid = *m_settings.grid;
    if (grid.rowCount() == 0) {
        m_services.dialogs.message(u"В таблице нет строк!"_s);
        return false;
    }
    // Whole selected rows take precedence; the current cell's row counts only when there are none.
    const std::vector<int> rows = grid.selectedRows();
    if (!rows.empty()) {
        grid.removeRowSet(rows);
        return true;
    }
    const std::optional<CellRef> current = grid.currentCell();
    if (!current) {
        m_services.dialogs.message(selectMessage);
        return true;
    }
    // The grid reports a row it will not remove by throwing, which becomes a message here so that
    // the exception does not leave the command.
    try {
        grid.removeRow(current->row);
    } catch (const toolkit::GridError &) {
        m_services.dialogs.message(namesRow ? refusedMessage + QString::number(current->row)
                                            : refusedMessage);
    }
    return true;
}

void TableCommands::deleteRow()
{
    removeSelectedOrCurrentRows(m_settings.deleteSelectMessage, m_settings.deleteRefusedMessage,
                                m_settings.deleteRefusedNamesRow);
}

void TableCommands::clearOneRow()
{
    // The removal with the calculation window's messages, in both windows.
    if (!removeSelectedOrCurrentRows(u"Выберите строки для удаления"_s,
                                     u"Не могу удалить строку с этим номером"_s, false)) {
        return;
    }
    // The current cell has passed to the row that moved up into the removed one's place.
    Grid &grid = *m_settings.grid;
    // If row 3 was removed, the former row 4 is now row 3; inserting at 3 pushes it back to 4 and
    // leaves an empty row in the gap. Only one row is inserted, however many were selected, and
    // none when no current cell is left.
    if (const std::optional<CellRef> current = grid.currentCell()) {
        grid.insertRows(current->row, 1);
    }
}

void TableCommands::clearWholeTable()
{
    Grid &grid = *m_settings.grid;
    grid.clearRows();
    if (m_settings.clearTable == ClearTable::KeepOneEmptyRow) {
        grid.appendRow({});
    }
}

void TableCommands::highlightCell()
{
    const std::optional<QColor> color = m_services.dialogs.pickColor();
    Grid &grid = *m_settings.grid;
    const std::optional<CellRef> current = grid.currentCell();
    if (!color || !current) {
        return;
    }
    // Starting from the cell's own style keeps the font and text colour chosen for it, since
    // setting a style made from scratch would drop them.
    toolkit::CellStyle style = grid.ownStyle(*current);
    style.back = *color;
    grid.setOwnStyle(*current, style);
}

void TableCommands::cancelHighlight()
{
    Grid &grid = *m_settings.grid;
    if (const std::optional<CellRef> current = grid.currentCell()) {
        toolkit::CellStyle style = grid.ownStyle(*current);
        // Only the background is unset, so a font or text colour from chooseFont() survives.
        style.back.reset();
        grid.setOwnStyle(*current, style);
    }
}

void TableCommands::chooseFont()
{
    Grid &grid = *m_settings.grid;
    const std::optional<CellRef> current = grid.currentCell();
    // A current cell alone is not enough: it must also be selected, or the dialog does not open.
    if (!current || !grid.isCellSelected(*current)) {
        return;
    }
    toolkit::FontRequest &dialog = *m_settings.fontDialog;
    // The dialog starts from the grid's font and colour, not the cell's own, and this overwrites
    // whatever the shared request held from its last use.
    dialog.font = grid.gridFont();
    dialog.color = grid.gridTextColor();
    const std::optional<toolkit::FontChoice> choice = m_services.dialogs.pickFont(dialog);
    if (!choice) {
        return;
    }
    toolkit::CellStyle style = grid.ownStyle(*current);
    style.font = choice->font;
    style.fore = choice->color;
    grid.setOwnStyle(*current, style);
}

void TableCommands::findRows()
{
    Grid &grid = *m_settings.grid;
    // The rows found become the selection, so the commands that work on selected rows, such as
    // hideRows() and deleteRow(), can then be applied to them.
    grid.setRowSelection(grid.rowsContaining(textOf(m_settings.findField)));
}

void TableCommands::stampDate()
{
    Grid &grid = *m_settings.grid;
    const std::vector<CellRef> cells = grid.selectedCells();
    if (grid.rowCount() == 0 || cells.empty()) {
        return;
    }
    // Only the first selected cell is stamped, with the date as the picker shows it.
    grid.setValue(cells.front(), m_settings.datePicker->text());
}

void TableCommands::print()
{
    *m_settings.currentPrintRow = 0;
    m_printBand = 0;
    const toolkit::PrintResult result
        = m_services.printing.print(*m_settings.printDocument, *m_settings.printDialog);
    *m_settings.currentPrintRow = 0;
    m_printBand = 0;
    if (result == toolkit::PrintResult::Failed) {
        m_services.dialogs.message(
            u"Не удалось напечатать таблицу: принтер не найден или не отвечает."_s);
    }
}

bool TableCommands::printPage(toolkit::PageSurface &surface)
{
    // The row and the band together mark where the next page starts, and both live outside this
    // call because a table may take several pages.
    return printTablePage(*m_settings.grid, surface, *m_settings.currentPrintRow, m_printBand);
}

void TableCommands::textPreview()
{
    m_services.dialogs.message(previewText(*m_settings.grid));
}

} // namespace tables
