// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/Grid.h"

#include "toolkit/Clipboard.h"
#include "toolkit/grid/GridAccessible.h"
#include "toolkit/grid/GridModel.h"
#include "toolkit/grid/GridSizer.h"
#include "toolkit/grid/GridStyles.h"
#include "toolkit/grid/GridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace toolkit {

// A table widget that joins a data model, a view with its two headers, a style resolver and a
// sizer behind one set of calls. Reads and writes of cells go to the model, whose signals come
// back through the constructor's connections to the sizer and the view. The selection lives in two
// places: whole rows are marked in the model, single cells in the view's selection model, so the
// methods that read it join both and count a marked row once. Removals of rows run under a guard
// that holds back the sizer until the last run is gone.
struct Grid::Private
{
    Grid *q = nullptr;
    GridModel *model = nullptr;
    GridView *view = nullptr;
    GridDelegate *delegate = nullptr;
    GridHeader *rowHeader = nullptr;
    GridHeader *columnHeader = nullptr;

    Clipboard *clipboard = nullptr;
    // Where an extended selection starts: set by selectCell() without extend and by
    // setCurrentCell(). It is a bare position that no removal adjusts, so selectCell() checks it
    // against the present rows and columns before using it.
    std::optional<CellRef> rangeAnchor;

    std::unique_ptr<GridStyles> styles;
    std::unique_ptr<GridSizer> sizer;
    bool writingColumn = false; // inside setColumnValues: the sizer is told after the write

    void stylesChanged();

    // A count and not a flag, so that guards may nest; while it is above zero the rowsRemoved
    // connection leaves the sizer alone.
    int removing = 0; // inside a removal of rows: the widths are refitted once after it

    // Qt's row header walks all its sections once per removed run (its hidden sections): with
    // more runs than this it is detached for the removal and given its state back after.
    static constexpr int detachedRemovalRuns = 16;
    void removeDetached(const std::vector<int> &sortedRows);
};

// Styles.

void Grid::Private::stylesChanged()
{
    // First, so that the header width, the header font and the sizes worked out below come from
    // the new styles.
    styles->forget();
    sizer->updateRowHeaderWidth();
    columnHeader->setFont(styles->headerStyle(Qt::Horizontal).font);
    sizer->stylesChanged();
    // The view and the headers are scroll areas: their contents are painted on the viewport, so
    // that is what has to be updated.
    view->viewport()->update();
    rowHeader->viewport()->update();
    columnHeader->viewport()->update();
}

// Expects the rows ascending, without duplicates and without the new row, as Grid::removeRowSet()
// prepares them. Taking the model from the header loses its section sizes and hidden sections, so
// the heights are saved here first, and the hidden rows are read back from the model, which keeps
// its own record of them.
void Grid::Private::removeDetached(const std::vector<int> &sortedRows)
{
    // The row at the top of the view stays there (or the row that moves up into its place).
    const int top = view->rowAt(0);
    // Heights of the rows that stay, at their positions after the removal.
    std::vector<std::pair<int, int>> heights;
    if (sizer->autoRowHeights()) {
        // Counts the removed rows passed so far, walking sortedRows in step with the rows, so one
        // pass over both is enough.
        size_t next = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (next < sortedRows.size() && sortedRows[next] == row) {
                ++next;
            } else if (const int size = rowHeader->sectionSize(row);
                       size != q->rowTemplateHeight() && !model->isHidden(row)) {
                // A staying row moves up by the removed rows above it: with rows 2 and 5 removed,
                // row 7 is saved at 5. Hidden rows are left out, since their section size reads as
                // 0 and is no height to restore.
                heights.emplace_back(row - int(next), size);
            }
        }
    }
    rowHeader->setModel(nullptr);
    model->removeRowSet(sortedRows);
    rowHeader->setModel(model);
    // Setting a model gives an item view a fresh selection model, so the header has to be handed
    // the view's again, or the two would follow different selections.
    rowHeader->setSelectionModel(view->selectionModel());

    // The earlier state is put back at the end, not simply true, so a caller that had switched
    // updates off keeps them off.
    const bool updates = q->updatesEnabled();
    q->setUpdatesEnabled(false);
    rowHeader->setUpdatesEnabled(false);
    for (const auto &[row, size] : heights) {
        rowHeader->resizeSection(row, size);
    }
    // Read after the removal, so these are already the new positions. The binary search below
    // needs them ascending.
    const std::vector<int> hidden = model->hiddenRows();
    for (const int row : hidden) {
        view->setRowHidden(row, true);
    }
    sizer->updateRowHeights(hidden);
    rowHeader->setUpdatesEnabled(true);
    q->setUpdatesEnabled(updates);
    // rowAt() gives -1 when no row is at the top, and 0 needs no scrolling.
    if (top > 0) {
        // Takes off the removed rows above the top one. With top at 100 and rows 10, 20 and 100
        // removed, two lie above it and kept is 98, where the former row 101 now stands.
        const int kept = top
            - int(std::lower_bound(sortedRows.begin(), sortedRows.end(), top) - sortedRows.begin());
        // Scrolling by item counts only visible rows, so the hidden ones above are subtracted:
        // kept at 98 with 3 hidden above gives 95. Scrolling by pixel takes the section's position
        // instead.
        const int hiddenAbove
            = int(std::lower_bound(hidden.begin(), hidden.end(), kept) - hidden.begin());
        view->verticalScrollBar()->setValue(view->verticalScrollMode()
                                                    == QAbstractItemView::ScrollPerItem
                                                ? kept - hiddenAbove
                                                : rowHeader->sectionPosition(kept));
    }
}

namespace {

// A removal of rows, however many runs it takes, refits the columns sized to their cells once.
class Removal
{
public:
    // Holds a reference to the counter, so the counter must outlive the guard; here both stay
    // within one call on a live grid.
    explicit Removal(int &removing, std::function<void()> after)
        : m_removing(removing)
        , m_after(std::move(after))
    {
        ++m_removing;
    }
    // Runs on every way out of the scope, an early return or an exception included, and so does
    // the refit, even when no row was removed. The callback must not throw, as an exception
    // leaving a destructor ends the program.
    ~Removal()
    {
        if (--m_removing == 0) {
            m_after();
        }
    }
    // A copy would lower the counter a second time for one raise.
    Removal(const Removal &) = delete;
    Removal &operator=(const Removal &) = delete;

private:
    int &m_removing;
    std::function<void()> m_after;
};

} // namespace

// Grid.

Grid::Grid(QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->q = this;
    installGridAccessibility();
    d->model = new GridModel(this);
    // The order of construction matters from here on: the view takes the model and the styles by
    // reference, and the sizer takes the view and the headers the view has made.
    d->styles = std::make_unique<GridStyles>(*this, *d->model);
    d->view = new GridView(*this, *d->model, *d->styles, this);
    d->delegate = d->view->delegate;
    d->columnHeader = d->view->columnHeader;
    d->rowHeader = d->view->rowHeader;
    d->sizer = std::make_unique<GridSizer>(*d->model, *d->styles, *d->view, *d->columnHeader,
                                           *d->rowHeader, rowTemplateHeight());
    // The view exists before the sizer that needs it, so it learns of the sizer only now.
    d->view->setSizer(*d->sizer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    // Focus given to the grid goes to the view, which handles the keys.
    setFocusProxy(d->view);

    GridModel *model = d->model;
    connect(
        model, &GridModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { d->sizer->rowsInserted(first, last); });
    connect(model, &GridModel::rowsRemoved, this, [this] {
        // The signal comes once for each removed run; during a guarded removal the guard's
        // callback tells the sizer once instead.
        if (!d->removing) {
            d->sizer->rowsRemoved();
        }
    });
    connect(model, &GridModel::columnsChanged, this, [this] {
        d->styles->forget();
        d->sizer->columnsChanged();
    });
    connect(model, &GridModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                // A tag changes no size; a column write is measured after it.
                if (roles != QList<int>{Qt::UserRole} && !d->writingColumn) {
                    // An empty list of roles, which in Qt means that any role may have changed,
                    // also differs from the tag's list and so is measured.
                    d->sizer->cellsChanged(topLeft.row(), bottomRight.row(), topLeft.column(),
                                           bottomRight.column());
                }
            });
    // Marked rows are not part of Qt's selection model, so nothing repaints or announces them
    // unless it is done here.
    connect(model, &GridModel::rowSelectionChanged, this, [this] {
        d->view->viewport()->update();
        d->rowHeader->viewport()->update();
        announceRowSelection(d->view);
    });
    connect(d->columnHeader, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { d->sizer->columnResized(column, size); });
    d->sizer->updateRowHeaderWidth();
}

Grid::~Grid()
{
    // An open editor commits when it loses the focus; while the grid goes there is nothing to
    // commit to.
    d->delegate->dying = true;
    // Deleted by hand before the private data: as a child widget it would otherwise live until the
    // base destructor, after the styles and the sizer it refers to were gone.
    delete d->view;
    delete d;
}

QTableView *Grid::view() const
{
    return d->view;
}

GridModel *Grid::model() const
{
    return d->model;
}

// Columns.

int Grid::columnCount() const
{
    return d->model->columnCount();
}

void Grid::setColumnCount(int count)
{
    // Checked before the model is touched, so a refused count changes nothing; 16384 itself is
    // allowed.
    if (count > maxColumns) {
        throw GridError("в таблице не может быть больше 16384 столбцов");
    }
    d->model->setColumnCount(count);
}

void Grid::appendColumn(const GridColumn &column)
{
    d->model->appendColumn(column);
}

void Grid::removeColumn(int column)
{
    d->model->removeColumn(column);
}

GridColumn Grid::column(int column) const
{
    return d->model->column(column);
}

void Grid::setColumn(int column, const GridColumn &settings)
{
    d->model->setColumn(column, settings);
}

int Grid::columnWidth(int column) const
{
    return d->model->column(column).width;
}

void Grid::setUserResizableColumns(bool on)
{
    // Fixed stops only the user's dragging; code can still resize the sections.
    d->columnHeader->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Rows.

int Grid::rowCount() const
{
    return d->model->rowCount();
}

void Grid::setRowCount(int count)
{
    // Declared before the model is called, so that its destructor refits the columns after the
    // rows have changed. It does so for a growing count too.
    const Removal removal(d->removing, [this] { d->sizer->rowsRemoved(); });
    d->model->setRowCount(count);
}

void Grid::appendRow(const std::vector<CellValue> &values)
{
    d->model->appendRow(values);
}

void Grid::appendTextRows(std::vector<std::vector<QString>> rows)
{
    d->model->appendTextRows(std::move(rows));
}

void Grid::insertRows(int at, int count)
{
    d->model->insertEmptyRows(at, count);
}

void Grid::removeRows(int first, int count)
{
    const Removal removal(d->removing, [this] { d->sizer->rowsRemoved(); });
    // Read before the removal, because Qt moves the current cell along with the rows.
    const std::optional<CellRef> current = currentCell();
    d->model->removeRowRange(first, count);
    if (current && current->row >= first && current->row < first + count) {
        // The row that followed the removed ones now stands at first: removing 2 rows from 3 on
        // with row 4 current makes row 3 current, the former row 5.
        d->view->setCurrent(first, current->column);
    }
}

void Grid::removeRowSet(std::vector<int> rows)
{
    const Removal removal(d->removing, [this] { d->sizer->rowsRemoved(); });
    // Sorting and dropping duplicates come first: the range check, the count of runs and the
    // binary searches below all rely on it.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        return;
    }
    // In a sorted list every other row lies between the first and the last, so checking these two
    // covers them all.
    d->model->checkRow(rows.front());
    d->model->checkRow(rows.back());
    // The new row is passed over rather than refused, so a selection that includes it can be
    // removed as it is.
    if (isNewRow(rows.back())) {
        rows.pop_back();
    }
    const std::optional<CellRef> current = currentCell();
    int runs = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A run starts at the first row and wherever a row does not follow the one before: 3, 4,
        // 7, 9, 10 make three runs. The test for i == 0 also keeps rows[i - 1] within the list.
        runs += i == 0 || rows[i] != rows[i - 1] + 1;
    }
    if (runs > Private::detachedRemovalRuns) {
        d->removeDetached(rows);
    } else {
        d->model->removeRowSet(rows);
    }
    // Qt moves the current cell to the row above a removed one; it belongs to the row that
    // moves up into its place.
    if (current && std::binary_search(rows.begin(), rows.end(), current->row)) {
        // Counts the removed rows above the current one: with rows 2 and 5 removed and row 5
        // current, one is above, so row 4 becomes current, the former row 6.
        const auto above = std::lower_bound(rows.begin(), rows.end(), current->row) - rows.begin();
        d->view->setCurrent(current->row - int(above), current->column);
    }
}

// Cells.

CellValue Grid::value(CellRef cell) const
{
    return d->model->value(cell);
}

void Grid::setValue(CellRef cell, const CellValue &value)
{
    d->model->setValue(cell, value);
}

void Grid::setColumnValues(int column, std::span<const int> rows, std::span<const CellValue> values)
{
    if (column < 0 || column >= columnCount()) {
        d->model->setColumnValues(column, rows, values); // says what is wrong
        return;
    }
    // Prepared before the model changes; the same object goes to columnWritten() once the values
    // are in, so the sizer handles the column as one write instead of following each dataChanged.
    GridSizer::ColumnWrite write = d->sizer->columnWrite(column, rows);
    const auto stored = d->sizer->measureStored(write);
    d->writingColumn = true;
    try {
        d->model->setColumnValues(column, rows, values, stored);
    } catch (...) {
        // Without this a failed write would leave the flag set, and the sizer would miss every
        // later change of a cell.
        d->writingColumn = false;
        throw;
    }
    d->writingColumn = false;
    d->sizer->columnWritten(write);
}

bool Grid::hasValue(CellRef cell) const
{
    return d->model->hasValue(cell);
}

QString Grid::text(CellRef cell) const
{
    return d->model->text(cell);
}

std::optional<double> Grid::number(CellRef cell) const
{
    return d->model->number(cell);
}

std::vector<std::optional<double>> Grid::columnNumbers(int column) const
{
    return d->model->columnNumbers(column);
}

QString Grid::tag(CellRef cell) const
{
    return d->model->tag(cell);
}

void Grid::setTag(CellRef cell, const QString &tag)
{
    d->model->setTag(cell, tag);
}

CellStyle Grid::ownStyle(CellRef cell) const
{
    return d->model->ownStyle(cell);
}

void Grid::setOwnStyle(CellRef cell, const CellStyle &style)
{
    d->model->setOwnStyle(cell, style);
}

EffectiveStyle Grid::effectiveStyle(CellRef cell) const
{
    // The styles are asked by bare row and column, so the cell is checked here first.
    d->model->checkCell(cell);
    return d->styles->cellStyle(cell.row, cell.column);
}

std::vector<char> Grid::rowsContaining(QStringView term) const
{
    return d->model->rowsContaining(term);
}

// Styles.

void Grid::setDefaultCellStyle(const CellStyle &style)
{
    d->styles->defaults = style;
    d->stylesChanged();
}

void Grid::setRowsDefaultCellStyle(const CellStyle &style)
{
    d->styles->rows = style;
    d->stylesChanged();
}

void Grid::setAlternatingRowsDefaultCellStyle(const CellStyle &style)
{
    d->styles->alternating = style;
    d->stylesChanged();
}

void Grid::setRowHeadersDefaultCellStyle(const CellStyle &style)
{
    d->styles->rowHeaders = style;
    d->stylesChanged();
}

void Grid::setColumnHeadersDefaultCellStyle(const CellStyle &style)
{
    d->styles->columnHeaders = style;
    d->stylesChanged();
}

void Grid::setGridColor(const QColor &color)
{
    d->view->gridColor = color;
    d->view->viewport()->update();
}

void Grid::setBackgroundColor(const QColor &color)
{
    // Starts from the viewport's present palette, so its other colours stay. Base and Window are
    // both set, so the automatic fill has this colour whichever of the two is the background role.
    QPalette palette = d->view->viewport()->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    d->view->viewport()->setPalette(palette);
    d->view->viewport()->setAutoFillBackground(true);
}

void Grid::setRowHeadersWidth(int width)
{
    d->sizer->setLeastRowHeaderWidth(width);
}

void Grid::setColumnHeadersHeight(int height)
{
    if (height > 0) {
        d->columnHeader->setFixedHeight(height);
    } else {
        // setFixedHeight() sets the least and the greatest height alike, so both must be released
        // before the header can choose its own again.
        d->columnHeader->setMinimumHeight(0);
        d->columnHeader->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void Grid::setAutoRowHeights(bool on)
{
    d->sizer->setAutoRowHeights(on);
}

int Grid::rowHeight(int row) const
{
    d->model->checkRow(row);
    // The sizer is asked to bring this row's height up to date before the section is read. A
    // hidden row gives 0.
    d->sizer->ensureRowHeights(row, row);
    return d->rowHeader->sectionSize(row);
}

// Row state.

bool Grid::isRowVisible(int row) const
{
    d->model->checkRow(row);
    return !d->model->isHidden(row);
}

void Grid::setRowsVisible(const std::vector<int> &rows, bool visible)
{
    // All rows are checked before the first is changed, so a bad one leaves the visibility as it
    // was.
    for (const int row : rows) {
        d->model->checkRow(row);
    }
    // Hiding rows one by one with updates on recomputes the layout each time: 0.8 s for 9 000.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    std::vector<int> changed;
    for (const int row : rows) {
        // The new row cannot be hidden, only shown.
        if (!visible && isNewRow(row)) {
            continue;
        }
        // Equal means the row is now in the opposite state and will change. It has to be asked
        // before setHidden(); a row listed twice is then announced once.
        if (d->model->isHidden(row) == visible) {
            changed.push_back(row);
        }
        // The model and the view must agree: removeDetached() restores the view's hidden rows from
        // the model's record.
        d->model->setHidden(row, !visible);
        d->view->setRowHidden(row, !visible);
    }
    setUpdatesEnabled(updates);
    announceRowVisibility(d->view, changed);
}

void Grid::showAllRows()
{
    setRowsVisible(d->model->hiddenRows(), true);
}

QString Grid::rowHeaderText(int row) const
{
    d->model->checkRow(row);
    return QString::number(row + 1);
}

// Selection.

std::vector<int> Grid::selectedRows() const
{
    return d->model->selectedRows();
}

std::vector<CellRef> Grid::selectedCells() const
{
    return selectedCells(std::numeric_limits<size_t>::max());
}

std::vector<CellRef> Grid::selectedCells(size_t most) const
{
    std::vector<CellRef> cells;
    const int columns = columnCount();
    // Marked rows come first, each from its last column to its first, then the ranges from the
    // last to the first, each from its bottom right cell upwards.
    for (const int row : d->model->selectedRows()) {
        for (int column = columns - 1; column >= 0; --column) {
            // Tested before adding, so a limit of 0 gives an empty list.
            if (cells.size() == most) {
                return cells;
            }
            cells.push_back({row, column});
        }
    }
    const QItemSelection ranges = d->view->selectionModel()->selection();
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        for (int row = range->bottom(); row >= range->top(); --row) {
            // The row's cells were already listed with the marked rows.
            if (d->model->isRowSelected(row)) {
                continue;
            }
            for (int column = range->right(); column >= range->left(); --column) {
                if (cells.size() == most) {
                    return cells;
                }
                cells.push_back({row, column});
            }
        }
    }
    return cells;
}

void Grid::forEachSelectedNumber(const std::function<void(std::span<const double>)> &take) const
{
    // The rows of each part of the selection a block at a time, in the order of selectedCells().
    const auto feed = [&](const std::vector<int> &rows, int left, int right) {
        const size_t width = size_t(right - left + 1);
        // At most 2^20 numbers, 8 MiB of doubles, are held at a time: with 10 columns a block is
        // 104857 rows. A block always has at least one row, or the loop would not advance.
        const size_t block = std::max<size_t>(1, (size_t(1) << 20) / width);
        std::vector<double> numbers;
        for (size_t first = 0; first < rows.size(); first += block) {
            const std::span<const int> part
                = std::span(rows).subspan(first, std::min(block, rows.size() - first));
            numbers.resize(part.size() * width); // every one is written
            d->model->rowNumbers(part, left, right, numbers);
            // The buffer is reused for the next block, so the span is good only during the call.
            take(numbers);
        }
    };
    // Without columns the width would be 0, and the block size above would divide by it.
    if (columnCount() == 0) {
        return;
    }
    feed(d->model->selectedRows(), 0, columnCount() - 1);
    const QItemSelection ranges = d->view->selectionModel()->selection();
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        std::vector<int> rows;
        for (int row = range->bottom(); row >= range->top(); --row) {
            if (!d->model->isRowSelected(row)) {
                rows.push_back(row);
            }
        }
        feed(rows, range->left(), range->right());
    }
}

// The same cells as selectedCells() without building the list. Two marked rows of five columns
// give 10; a range two columns wide over three rows, one of them marked, adds 4, which makes 14.
int Grid::selectedCellCount() const
{
    int count = d->model->selectedRowCount() * columnCount();
    const QItemSelection ranges = d->view->selectionModel()->selection();
    for (const QItemSelectionRange &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!d->model->isRowSelected(row)) {
                count += range.width();
            }
        }
    }
    return count;
}

bool Grid::isRowSelected(int row) const
{
    d->model->checkRow(row);
    return d->model->isRowSelected(row);
}

bool Grid::isCellSelected(CellRef cell) const
{
    d->model->checkCell(cell);
    return d->model->isRowSelected(cell.row)
        || d->view->selectionModel()->isSelected(d->model->index(cell.row, cell.column));
}

void Grid::setRowSelected(int row, bool selected)
{
    d->model->setRowSelected(row, selected);
}

void Grid::setRowSelection(const std::vector<char> &selected)
{
    d->model->setRowSelection(selected);
}

void Grid::selectCell(CellRef cell, bool extend)
{
    d->model->checkCell(cell);
    const QModelIndex index = d->model->index(cell.row, cell.column);
    QItemSelectionModel *selection = d->view->selectionModel();
    // An anchor left outside the table by a removal is ignored: the cell is then selected by
    // itself and becomes the new anchor.
    if (extend && d->rangeAnchor && d->rangeAnchor->row < rowCount()
        && d->rangeAnchor->column < columnCount()) {
        const QModelIndex anchor = d->model->index(d->rangeAnchor->row, d->rangeAnchor->column);
        // With Current, the next extension replaces this range instead of adding to it, and the
        // anchor stays: from row 1 to row 5 and then to row 3 leaves rows 1 to 3 selected.
        selection->select(QItemSelection(anchor, index),
                          QItemSelectionModel::Select | QItemSelectionModel::Current);
        return;
    }
    selection->select(index, QItemSelectionModel::Select);
    d->rangeAnchor = cell;
}

void Grid::clearSelection()
{
    d->view->clearAll();
}

void Grid::selectAll()
{
    d->model->selectAllRows();
}

std::optional<CellRef> Grid::currentCell() const
{
    const QModelIndex current = d->view->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return CellRef{current.row(), current.column()};
}

void Grid::setCurrentCell(std::optional<CellRef> cell)
{
    if (!cell) {
        // NoUpdate leaves the selection as it is; only the current cell goes.
        d->view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    d->model->checkCell(*cell);
    // ClearAndSelect below reaches only Qt's selection, so the marked rows have to be cleared
    // separately.
    d->model->clearRowSelection();
    d->view->selectionModel()->setCurrentIndex(d->model->index(cell->row, cell->column),
                                               QItemSelectionModel::ClearAndSelect);
    d->rangeAnchor = cell;
}

bool Grid::isEditing() const
{
    return d->view->editing();
}

void Grid::endEdit()
{
    if (isEditing() && d->delegate->openEditor) {
        d->view->commitAndClose(d->delegate->openEditor);
    }
}

// Renders the rows and columns that hold any selected cell as a grid, with an empty text for each
// unselected cell, so that columns stay aligned. With "a" selected at row 0, column 0 and "b" at
// row 1, column 1, the lines are "a" and a tab, then a tab and "b".
QString Grid::clipboardRendering() const
{
    if (isEditing()) {
        return {};
    }
    const int rows = rowCount();
    const int columns = columnCount();
    std::vector<char> markedRows(static_cast<size_t>(rows));
    std::vector<char> markedColumns(static_cast<size_t>(columns));
    bool any = false;
    if (d->model->selectedRowCount() > 0 && columns > 0) {
        for (const int row : d->model->selectedRows()) {
            markedRows[size_t(row)] = 1;
        }
        // A marked row takes in every column, so the narrower ranges then get empty places for the
        // columns outside them.
        std::fill(markedColumns.begin(), markedColumns.end(), 1);
        any = true;
    }
    const QItemSelection ranges = d->view->selectionModel()->selection();
    for (const QItemSelectionRange &range : ranges) {
        // The range's bottom is its last row, while std::fill stops before its end, hence the 1
        // added; the same holds for the columns.
        std::fill(markedRows.begin() + range.top(), markedRows.begin() + range.bottom() + 1, 1);
        std::fill(markedColumns.begin() + range.left(), markedColumns.begin() + range.right() + 1,
                  1);
        any = true;
    }
    if (!any) {
        return {};
    }
    QString rendering;
    bool firstLine = true;
    for (int row = 0; row < rows; ++row) {
        if (!markedRows[size_t(row)]) {
            continue;
        }
        // Line feeds and tabs go before every item but the first, so none trails at the end.
        if (!firstLine) {
            rendering += u'\n';
        }
        firstLine = false;
        const bool wholeRow = d->model->isRowSelected(row);
        bool firstCell = true;
        for (int column = 0; column < columns; ++column) {
            if (!markedColumns[size_t(column)]) {
                continue;
            }
            if (!firstCell) {
                rendering += u'\t';
            }
            firstCell = false;
            if (wholeRow || d->view->selectionModel()->isSelected(d->model->index(row, column))) {
                rendering += d->model->text({row, column});
            }
        }
    }
    return rendering;
}

void Grid::setClipboard(Clipboard *clipboard)
{
    d->clipboard = clipboard;
}

void Grid::copySelectionToClipboard()
{
    const QString rendering = clipboardRendering();
    // The clipboard may be unset, and an empty rendering leaves its contents alone: nothing
    // selected, an open editor, or a single empty cell.
    if (d->clipboard && !rendering.isEmpty()) {
        d->clipboard->setText(rendering);
    }
}

void Grid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // gridFont() and gridTextColor() answer from this widget's font and palette, so a change of
    // either needs the same refresh as a newly set style. setBackgroundColor() changes the
    // viewport's palette, not this one, and does not lead here.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        d->stylesChanged();
    }
}

QFont Grid::gridFont() const
{
    return font();
}

QColor Grid::gridTextColor() const
{
    return palette().color(QPalette::WindowText);
}

} // namespace toolkit
