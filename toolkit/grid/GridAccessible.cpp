// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridAccessible.h"

#include "toolkit/grid/Grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace toolkit {

namespace {

// Caps the list returned by selectedCells() below; selectedCellCount() still reports the full
// number, so the two differ once more than 1000 cells are selected.
constexpr size_t listedCells = 1000;

// The grid whose view `object` is, or null.
Grid *gridOf(QObject *object)
{
    // The parent's own view() must be this very object, so another table view placed inside a Grid
    // is not taken for the grid's view. A null object passes through the casts and gives null.
    auto *view = qobject_cast<QTableView *>(object);
    auto *grid = view ? qobject_cast<Grid *>(view->parent()) : nullptr;
    return grid && grid->view() == view ? grid : nullptr;
}

// A cell of the table as the screen reader walks it: a data cell, a row header (column -1), a
// column header (row -1) or the corner (both -1).
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // Made by GridAccessible::cell(), which registers the new interface with Qt at once. The
    // position is fixed for life: the object does not follow its row when rows move, so the table
    // drops its cells instead.
    GridCellAccessible(Grid *grid, int row, int column)
        : m_grid(grid)
        , m_row(row)
        , m_column(column)
    { }

    bool isValid() const override
    {
        // Only the upper bounds need checking, because -1 is a legal value that marks a header. A
        // cell kept by a client after the table shrank turns invalid here.
        return m_grid && m_row < m_grid->rowCount() && m_column < m_grid->columnCount();
    }
    // Cells are not QObjects, so events about them are sent for the view with a child index, and
    // window() has to find the window through the grid.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_grid ? m_grid->view()->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid->view()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Value)) {
            return {};
        }
        // A row and column both at 0 or above mean a data cell; after that a row alone means a row
        // header, a column alone a column header, and neither the corner, which has no text. Name
        // and Value give the same string.
        if (m_row >= 0 && m_column >= 0) {
            return m_grid->text({m_row, m_column});
        }
        if (m_row >= 0) {
            return m_grid->rowHeaderText(m_row);
        }
        return m_column >= 0 ? m_grid->column(m_column).header : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }

    QAccessible::Role role() const override
    {
        if (m_row >= 0 && m_column >= 0) {
            return QAccessible::Cell;
        }
        return m_row >= 0 ? QAccessible::RowHeader : QAccessible::ColumnHeader;
    }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        QTableView *view = m_grid->view();
        if (m_row >= 0 && m_column >= 0) {
            // visualRect() answers in viewport coordinates and is empty for a hidden cell. The
            // empty case is returned as it is, since translating it would give a position to
            // something not on screen.
            const QRect cell = view->visualRect(view->model()->index(m_row, m_column));
            return cell.isValid() ? cell.translated(view->viewport()->mapToGlobal(QPoint()))
                                  : QRect();
        }
        if (m_row >= 0) {
            QHeaderView *header = view->verticalHeader();
            // A hidden section has no position in the viewport, so it must be ruled out before the
            // rectangle is built.
            if (header->isSectionHidden(m_row)) {
                return {};
            }
            // The section position already takes scrolling into account, so a row scrolled out of
            // sight gets coordinates outside the view, which state() then reports as offscreen.
            return QRect(0, header->sectionViewportPosition(m_row), header->width(),
                         header->sectionSize(m_row))
                .translated(header->viewport()->mapToGlobal(QPoint()));
        }
        QHeaderView *header = view->horizontalHeader();
        // The corner belongs to neither header, so its place is the view's top left corner, as
        // wide as the row headers and as high as the column headers.
        if (m_column < 0) {
            return QRect(view->mapToGlobal(QPoint()),
                         QSize(view->verticalHeader()->width(), header->height()));
        }
        return QRect(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                     header->height())
            .translated(header->viewport()->mapToGlobal(QPoint()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (m_row >= 0 && !m_grid->isRowVisible(m_row)) {
            // A hidden row keeps its place and its values but shows nothing.
            state.invisible = true;
            state.offscreen = true;
            return withSelection(state);
        }
        QTableView *view = m_grid->view();
        // Measured against the whole view rather than its viewport, since the headers lie outside
        // the viewport and would otherwise count as offscreen. An empty rect() intersects nothing
        // and so also ends as offscreen.
        const QRect shown(view->mapToGlobal(QPoint()), view->size());
        if (!shown.intersects(rect())) {
            state.offscreen = true;
        }
        return withSelection(state);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Headers answer null here, so a client sees the cell interface on data cells alone.
        if (type == QAccessible::TableCellInterface && m_row >= 0 && m_column >= 0) {
            return static_cast<QAccessibleTableCellInterface *>(this);
        }
        return nullptr;
    }

    // QAccessibleTableCellInterface.
    bool isSelected() const override
    {
        return isValid() && m_row >= 0 && m_column >= 0
            && m_grid->isCellSelected({m_row, m_column});
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *table = parent();
        if (!table) {
            return {};
        }
        // Column headers are the children of row -1, right after the corner: column 2 has its
        // header at child 3.
        return {table->child(m_column + 1)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        QAccessibleInterface *table = parent();
        if (!table || !m_grid) {
            return {};
        }
        // The inverse of the split in GridAccessible::child(), with the column at -1. With 3
        // columns, row 2 has its header at child 3 * 4 = 12.
        return {table->child((m_row + 1) * (m_grid->columnCount() + 1))};
    }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Adds the selection flags to a state begun by state(), which has already checked isValid();
    // m_grid is used here without a test of its own.
    QAccessible::State withSelection(QAccessible::State state) const
    {
        if (m_row < 0) {
            return state; // column headers: whole columns are never selected
        }
        state.selectable = true;
        state.multiSelectable = true;
        state.extSelectable = true;
        // A row header stands for its whole row, so it reports the whole-row selection and never
        // the focus, which belongs to the current cell.
        if (m_column < 0) {
            state.selected = m_grid->isRowSelected(m_row);
            return state;
        }
        state.focusable = true;
        state.editable = true;
        state.selected = m_grid->isCellSelected({m_row, m_column});
        const std::optional<CellRef> current = m_grid->currentCell();
        state.focused = current && *current == CellRef{m_row, m_column};
        return state;
    }

    // Becomes null when the grid is destroyed, so a cell a screen reader still holds reports
    // itself invalid instead of reaching into a dead widget.
    QPointer<Grid> m_grid;
    int m_row;
    int m_column;
};

// The grid's view as a table. Its children: the corner and the column headers first, then for
// every row its header and its cells; cells are made when asked for and kept until the rows or
// columns change.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(QWidget *view)
        : QAccessibleWidget(view, QAccessible::Table)
    { }
    // The cells live in Qt's registry under their ids, not as children of this object, so they
    // must be deleted explicitly.
    ~GridAccessible() override { forgetCells(); }

    // Also requires that the view still belongs to a Grid. The other methods test this first,
    // because grid() may be null and they use it directly.
    bool isValid() const override { return QAccessibleWidget::isValid() && grid(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        // One extra row and one extra column hold the headers: 10 rows and 3 columns give 11 * 4 =
        // 44 children.
        return isValid() ? (grid()->rowCount() + 1) * (grid()->columnCount() + 1) : 0;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Children are numbered row by row, headers included. With 3 columns the width is 4: child
        // 0 is the corner (-1, -1), child 4 the header of row 0, and child 5 gives 5 / 4 - 1 = 0
        // and 5 % 4 - 1 = 0, the first data cell.
        const int width = grid()->columnCount() + 1;
        return cell(index / width - 1, index % width - 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || child->parent() != this) {
            return -1;
        }
        // Searches the cells made so far; one of ours must be among them, and its key is its child
        // index. The cost grows with the number of cells already asked for, not with the size of
        // the table.
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return it.key();
            }
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid()) {
            return nullptr;
        }
        QTableView *view = grid()->view();
        const QPoint at = view->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view->indexAt(at);
        return index.isValid() ? cell(index.row(), index.column()) : nullptr;
    }

    // QAccessibleTableInterface.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (!isValid() || row < 0 || column < 0 || row >= grid()->rowCount()
            || column >= grid()->columnCount()) {
            return nullptr;
        }
        return cell(row, column);
    }
    int columnCount() const override { return isValid() ? grid()->columnCount() : 0; }
    int rowCount() const override { return isValid() ? grid()->rowCount() : 0; }
    int selectedCellCount() const override { return isValid() ? grid()->selectedCellCount() : 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override
    {
        return isValid() ? int(grid()->selectedRows().size()) : 0;
    }
    QString columnDescription(int column) const override
    {
        return isValid() && column >= 0 && column < grid()->columnCount()
            ? grid()->column(column).header
            : QString();
    }
    QString rowDescription(int row) const override
    {
        return isValid() && row >= 0 && row < grid()->rowCount() ? grid()->rowHeaderText(row)
                                                                 : QString();
    }
    // The first selected cells in the grid's order, at most listedCells of them: a screen reader
    // speaks a few and the count; an interface for each of a million rows' cells would take
    // gigabytes and minutes.
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (isValid()) {
            for (const CellRef &selected : grid()->selectedCells(listedCells)) {
                cells << cell(selected.row, selected.column);
            }
        }
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        if (!isValid()) {
            return {};
        }
        // The grid lists the most recently selected row first; clients get the rows in table
        // order.
        std::vector<int> rows = grid()->selectedRows();
        std::sort(rows.begin(), rows.end());
        return QList<int>(rows.begin(), rows.end());
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return isValid() && row >= 0 && row < grid()->rowCount() && grid()->isRowSelected(row);
    }
    bool selectRow(int row) override
    {
        if (!isValid() || row < 0 || row >= grid()->rowCount()) {
            return false;
        }
        // Adds to the selection and leaves other selected rows and cells alone.
        grid()->setRowSelected(row, true);
        return true;
    }
    bool unselectRow(int row) override
    {
        if (!isValid() || row < 0 || row >= grid()->rowCount()) {
            return false;
        }
        grid()->setRowSelected(row, false);
        return true;
    }
    // Whole columns are never selected in this grid.
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read their state and text when asked: only rows or columns that come or go
    // move them.
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        // Keys depend on the column count and cells on their row, so an insertion, removal or
        // reset makes the kept ones point at the wrong place. announceRowVisibility() sends
        // DataChanged, so hiding rows keeps the cells.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) {
            forgetCells();
        }
    }

private:
    // Looked up anew on each call rather than stored, so it gives null once the view is gone.
    Grid *grid() const { return gridOf(object()); }

    // The caller must have checked isValid() and the range. Asking twice for the same position
    // returns the same interface, which indexOfChild() relies on.
    QAccessibleInterface *cell(int row, int column) const
    {
        const int index = (row + 1) * (grid()->columnCount() + 1) + column + 1;
        if (const auto found = m_cells.constFind(index); found != m_cells.cend()) {
            return QAccessible::accessibleInterface(found.value());
        }
        auto *made = new GridCellAccessible(grid(), row, column);
        // Registering hands the object to Qt, which deletes it when forgetCells() gives back its
        // id.
        m_cells.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void forgetCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells)) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_cells.clear();
    }

    // Child index to the registered id of its cell. Mutable because the const lookups fill it on
    // demand.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *gridAccessibleFactory(const QString &, QObject *object)
{
    // Null tells Qt to try its other factories, so ordinary widgets and other table views keep
    // their standard interfaces. The cast holds because gridOf() has found the object to be a
    // table view.
    return gridOf(object) ? new GridAccessible(static_cast<QWidget *>(object)) : nullptr;
}

} // namespace

void announceRowSelection(QTableView *view)
{
    // Without an assistive client listening, there is no reason to build and send events.
    if (!QAccessible::isActive()) {
        return;
    }
    // One event for the view as a whole, however many rows changed; clients then ask the table for
    // the details.
    QAccessibleEvent event(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}

void announceRowVisibility(QTableView *view, const std::vector<int> &rows)
{
    // The empty case must leave here, as the smallest and largest row are dereferenced below.
    if (!QAccessible::isActive() || rows.empty()) {
        return;
    }
    // The rows may come in any order and with gaps: 7, 3, 5 is announced as the range 3 to 7,
    // which includes rows that did not change.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    const int columns = view->model()->columnCount();
    QAccessibleTableModelChangeEvent changed(view, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(*first);
    changed.setLastRow(*last);
    changed.setFirstColumn(0);
    changed.setLastColumn(columns - 1);
    QAccessible::updateAccessibility(&changed);
    // Row by row only for a few: a find that hides thousands says it once, above.
    constexpr size_t fewRows = 64;
    // Exactly 64 rows are still announced one by one; 65 are not.
    if (rows.size() > fewRows) {
        return;
    }
    // A state change event names the states that changed, not their new values, so the same flags
    // serve for hiding and showing. Clients read the present state from the cell.
    QAccessible::State states;
    states.invisible = true;
    states.offscreen = true;
    for (const int row : rows) {
        QAccessibleStateChangeEvent event(view, states);
        // With 3 columns, row 2 gives 3 * 4 = 12, which child() splits back into row 2, column -1.
        event.setChild((row + 1) * (columns + 1)); // the row's header, as the table numbers it
        QAccessible::updateAccessibility(&event);
    }
}

void installGridAccessibility()
{
    // The static initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit
