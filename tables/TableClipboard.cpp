// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The table clipboard: copies go to the system clipboard (the grid's rendering, for other
// programs) and to the window's copy buffer, the only source of pastes.

#include "tables/TableCommands.h"

#include "tables/TableFile.h"
#include "tables/TableGrid.h"
#include "tables/TextBoxes.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace tables {

using toolkit::CellRef;
using toolkit::Grid;

namespace {

void placeRendering(const Grid &grid, toolkit::Clipboard &clipboard)
{
    const QString rendering = grid.clipboardRendering();
    if (!rendering.isEmpty()) {
        clipboard.setText(rendering);
    }
}

// Ctrl with the key, or with the key of a Russian layout in the same place (С, Ч, М).
bool isControlKey(const QKeyEvent &event, Qt::Key latin, char16_t cyrillic)
{
    return event.modifiers().testFlag(Qt::ControlModifier)
        && (event.key() == latin || event.key() == int(cyrillic));
}

// A control that edits text of its own and takes Ctrl+C/X/V (and Ctrl+A) for it: a text box, a
// date picker's text, a cell editor.
bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget);
}

void click(QAction *item)
{
    if (item) {
        item->trigger();
    }
}

} // namespace

void TableCommands::copyRow()
{
    Grid &grid = *m_settings.grid;
    placeRendering(grid, m_services.clipboard);
    const std::vector<int> rows = grid.selectedRows();
    if (rows.empty()) {
        return;
    }
    QString text;
    for (const int row : rows) {
        text += copyRowText(grid, row);
    }
    // A cut empties every row it copies, not only the first.
    if (*m_settings.cutted) {
        emptyRows(grid, rows);
    }
    *m_settings.cutted = false;
    setTextOf(m_settings.copyBuffer, text);
}

void TableCommands::pasteRow()
{
    QString text = textOf(m_settings.copyBuffer);
    if (text.trimmed().isEmpty()) {
        return;
    }
    text.replace(u"\\t"_s, u"\t"_s);
    const QStringList pieces = text.split(u'\t');
    if (pieces.size() > maximumColumns) {
        m_services.dialogs.message(
            u"Скопированный ряд не вставлен: в нём больше %1 ячеек."_s.arg(maximumColumns));
        return;
    }
    Grid &grid = *m_settings.grid;
    while (grid.columnCount() < pieces.size()) {
        grid.appendColumn({});
    }
    const std::vector<int> rows = grid.selectedRows();
    if (rows.empty() || grid.isNewRow(rows.front())) {
        grid.appendRow(std::vector<toolkit::CellValue>(pieces.begin(), pieces.end()));
        return;
    }
    for (int column = 0; column < int(pieces.size()); ++column) {
        grid.setValue({rows.front(), column}, pieces[column]);
    }
}

void TableCommands::copyCell()
{
    Grid &grid = *m_settings.grid;
    const std::vector<CellRef> cells = grid.selectedCells();
    if (cells.empty()) {
        return;
    }
    placeRendering(grid, m_services.clipboard);
    const QString text = grid.text(cells.front());
    setTextOf(m_settings.copyBuffer, text);
    setTextOf(m_settings.cellCopyTarget, text);
    if (m_settings.cellCopyClearsClipboard) {
        m_services.clipboard.clear();
    }
}

void TableCommands::pasteCell(CellPaste source)
{
    Grid &grid = *m_settings.grid;
    const std::vector<CellRef> cells = grid.selectedCells();
    if (cells.empty()) {
        return;
    }
    if (source == CellPaste::FromCopyBufferClearingClipboard) {
        m_services.clipboard.clear();
    }
    const QWidget *box = source == CellPaste::FromCellCopyTarget ? m_settings.cellCopyTarget
                                                                 : m_settings.copyBuffer;
    grid.setValue(cells.front(), textOf(box));
}

void TableCommands::routeKey(const QKeyEvent &event)
{
    const Grid &grid = *m_settings.grid;
    // The keys belong to a text field that has the keyboard, a cell editor included: the table's
    // commands would act on cells the person is not pointing at, and a paste that empties the
    // system clipboard while the field pastes from it pulls the data from under Qt (a crash
    // under X11).
    if (grid.isEditing() || isTextField(grid.window()->focusWidget())) {
        return;
    }
    const KeyRoutes &routes = m_settings.keyRoutes;
    const bool copy = isControlKey(event, Qt::Key_C, u'С');
    const bool cut = isControlKey(event, Qt::Key_X, u'Ч');
    if (copy || cut) {
        QAction *item = !grid.selectedRows().empty() ? routes.copyRow
            : grid.selectedCellCount() > 0           ? routes.copyCell
                                                     : nullptr;
        if (item) {
            *m_settings.cutted = cut;
            click(item);
            // A cell copy cuts nothing; it must not turn a later row copy into a cut.
            *m_settings.cutted = false;
        }
    }
    if (isControlKey(event, Qt::Key_V, u'М')) {
        if (!grid.selectedRows().empty()) {
            click(routes.pasteRow);
        } else if (grid.selectedCellCount() > 0) {
            click(routes.pasteCell);
        }
    }
}

} // namespace tables
