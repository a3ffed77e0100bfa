// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The table grid: a QTableView over the project's own GridModel with compact row storage, so
// that it stays interactive at 100 000 rows. It owns the row for new entries (always the last
// row: typing into it makes it ordinary and appends a fresh one), cell values (none / text /
// number) with their culture text form, tags and own styles, row visibility and whole-row
// selection kept as flags in the model, the selection order the table commands rely on, the
// clipboard rendering of the selection and the cell-painting hook that may drop borders. Row
// numbers in the row header come from the row's position, computed per painted row.
//
// Storage: an ordinary row is kept as UTF-8 bytes (a tab after every cell, cells located on
// demand) in large blocks the row store owns; a number written into it goes in as its text, its
// exact value kept beside. A row a write cannot keep so (no value, a cell past the line's last
// one, a tab, a line break or a lone surrogate inside a text) keeps one value per cell instead:
// so a row typed into is such a row from its first value.
// The table files reach the rows as lines without a QString per cell through LineRows.h.
// Walks over a long table (widths, a column's numbers, find) are shared out to several threads
// that only read. Grid lines, selection colours and
// borders are painted by the grid's own delegate from the same style function that
// effectiveStyle() returns.

#include "toolkit/grid/GridTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QTableView;

namespace toolkit {

class Clipboard;
class GridModel;

class Grid : public QWidget
{
    Q_OBJECT
public:
    // More columns than this are refused (a hostile file line of a million tabs).
    static constexpr int maxColumns = 16384;

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Columns.
    int columnCount() const;
    // Appends or removes columns at the right end; new ones are text columns with empty names
    // and headers.
    void setColumnCount(int count);
    void appendColumn(const GridColumn &column); // cells of existing rows have no value
    void removeColumn(int column);               // GridError when out of range
    GridColumn column(int column) const;
    void setColumn(int column, const GridColumn &settings);
    int columnWidth(int column) const;     // the width shown (and printed)
    void setUserResizableColumns(bool on); // on by default; never narrower than minimumWidth

    // Rows. Counts and indexes include the hidden rows and the row for new entries.
    int rowCount() const;
    int newRowIndex() const { return rowCount() - 1; }
    bool isNewRow(int row) const { return row == newRowIndex(); }
    // Appends or removes ordinary rows at the end; 1 leaves only the row for new entries (a
    // fresh one, without styles).
    void setRowCount(int count);
    // Before the row for new entries; columns are appended when there are more values.
    void appendRow(const std::vector<CellValue> &values);
    // Many rows of texts at once: one insertion, row heights computed once.
    void appendTextRows(std::vector<std::vector<QString>> rows);
    void insertRows(int at, int count); // empty rows; rows from `at` move down; at <= newRowIndex()
    void removeRows(int first, int count); // GridError if the range holds the row for new entries
    void removeRow(int row) { removeRows(row, 1); }
    // Removes the given rows (any order, repeats allowed), one removal per contiguous run, from
    // the bottom up. The row for new entries is skipped; GridError for a row that does not exist.
    void removeRowSet(std::vector<int> rows);
    void clearRows() { setRowCount(1); }

    // Cells. GridError for a cell outside the table.
    CellValue value(CellRef cell) const;
    // A value set into the row for new entries makes it ordinary and appends a fresh one (no
    // value changes nothing there).
    void setValue(CellRef cell, const CellValue &value);
    // Many cells of one column at once (a calculation's results, a cut): rows[i] gets values[i],
    // with one change signal per contiguous run of rows and one row-height pass. A row named
    // twice gets its values in turn: the last one stays. GridError, and nothing changes, for a
    // row outside the table or the row for new entries.
    void setColumnValues(int column, std::span<const int> rows, std::span<const CellValue> values);
    bool hasValue(CellRef cell) const;
    QString text(CellRef cell) const; // the text form: empty, the text, or the culture number
    // The value read as a number: none gives 0, a number itself, a text is read by Culture;
    // nullopt for a text that is not a number.
    std::optional<double> number(CellRef cell) const;
    // number() of every row's cell in the column, the row for new entries last: one walk for a
    // calculation over a whole column.
    std::vector<std::optional<double>> columnNumbers(int column) const;
    QString tag(CellRef cell) const;
    void setTag(CellRef cell, const QString &tag);
    CellStyle ownStyle(CellRef cell) const;
    void setOwnStyle(CellRef cell, const CellStyle &style);
    EffectiveStyle effectiveStyle(CellRef cell) const;

    // Plain, case-sensitive substring search over the text forms of present values (the empty
    // text is present and contains the empty term): one flag per row, ready for setRowSelection.
    std::vector<char> rowsContaining(QStringView term) const;

    // Style layers, weakest first: default, column, rows, alternating rows (2nd, 4th, …), own.
    void setDefaultCellStyle(const CellStyle &style);
    void setRowsDefaultCellStyle(const CellStyle &style);
    void setAlternatingRowsDefaultCellStyle(const CellStyle &style);
    void setRowHeadersDefaultCellStyle(const CellStyle &style);
    void setColumnHeadersDefaultCellStyle(const CellStyle &style);
    void setGridColor(const QColor &color);
    void setBackgroundColor(const QColor &color); // the area beyond the cells
    void setRowHeadersWidth(int width);           // the least width; 0: sized to the numbers
    void setColumnHeadersHeight(int height);      // 0: follows the header texts
    int rowTemplateHeight() const { return 24; }
    // Rows grow to show wrapped text; heights are computed per changed row (and once per row
    // for appended rows), never by sizing every row to its contents.
    void setAutoRowHeights(bool on);
    int rowHeight(int row) const;

    // Row state.
    bool isRowVisible(int row) const;
    // With the view's updates suspended; the row for new entries stays visible.
    void setRowsVisible(const std::vector<int> &rows, bool visible);
    void showAllRows();
    QString rowHeaderText(int row) const; // what the row header shows: position + 1

    // Selection, in the grid's order: whole rows first, most recently selected first; then
    // single cells, most recent range first, each range in reverse reading order (bottom row
    // first, right to left), so a range's top-left cell comes last. A whole row's cells come
    // right to left too. Rows selected in one call (setRowSelection, selectAll) count as
    // selected top to bottom. The user selects as in other grids: a row header click selects
    // that row (Ctrl adds, Shift and dragging extend) and makes its first cell current; a cell
    // click without Ctrl clears the whole rows; a right click changes nothing (the context menu
    // acts on the selection); Delete removes the whole selected rows.
    std::vector<int> selectedRows() const;
    std::vector<CellRef> selectedCells() const;
    // The first `most` of them, without listing the rest.
    std::vector<CellRef> selectedCells(size_t most) const;
    // number() of each cell of selectedCells(), in that order, 0 for a cell without one, handed
    // to `take` on the caller's thread a block at a time: a whole selected table summed without
    // a list of its cells, several threads reading the rows of a block.
    void forEachSelectedNumber(const std::function<void(std::span<const double>)> &take) const;
    int selectedCellCount() const;
    bool isRowSelected(int row) const;
    bool isCellSelected(CellRef cell) const;
    // Adds the row to the whole-row selection (or takes it out); other selections stay.
    void setRowSelected(int row, bool selected);
    // One pass over many rows (find): selected[i] true selects row i as a whole row, false
    // clears it; rows beyond the vector are left as they are.
    void setRowSelection(const std::vector<char> &selected);
    // Adds the cell as a new range of its own; with extend, the most recent range instead
    // stretches from its first cell to this one (a drag or a Shift+click).
    void selectCell(CellRef cell, bool extend = false);
    void clearSelection(); // the current cell stays
    void selectAll();      // every row as a whole row, as the corner button does
    std::optional<CellRef> currentCell() const;
    // As a click would: the cell becomes current and the selection is that cell alone.
    // nullopt removes the focus frame and leaves the selection alone.
    void setCurrentCell(std::optional<CellRef> cell);
    bool isEditing() const;
    void endEdit(); // commits an open cell editor
    // Selected cells as tab-separated text, one line per row (lines separated by a line feed):
    // the rows and columns that hold a selected cell, in table order, unselected cells among
    // them empty. Empty with nothing selected or while a cell is being edited.
    QString clipboardRendering() const;
    // The grid's own Ctrl+C (Qt's would copy one cell): places the rendering on the clipboard
    // set here, unless onCopyKey is set, which then runs instead. Nothing without a clipboard.
    void setClipboard(Clipboard *clipboard);
    void copySelectionToClipboard();
    std::function<void()> onCopyKey;
    // A cell longer than this is not edited in place (the line editor would take minutes over
    // it): an edit that would open on one runs onCellTooLongToEdit instead.
    static constexpr qsizetype maxEditableLength = 1 << 20;
    std::function<void()> onCellTooLongToEdit;

    QFont gridFont() const;       // the grid's own font (the window's)
    QColor gridTextColor() const; // the grid's own text colour

    // Hooks the windows set in their layout. onCellPainting runs before each cell (and header
    // cell) is painted and may drop its right and bottom grid lines; onRowPostPaint after each
    // painted row.
    std::function<void(CellPaintingArgs &)> onCellPainting;
    std::function<void(int row)> onRowPostPaint;

    QTableView *view() const;
    GridModel *model() const;

protected:
    void changeEvent(QEvent *event) override; // font and palette feed the default styles

private:
    struct Private;
    Private *d;
};

} // namespace toolkit
