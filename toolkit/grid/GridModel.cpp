// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridModel.h"

#include <algorithm>
#include <limits>

namespace toolkit {

// Shows the cells of a row store to Qt's views as a table model, and keeps flags and a whole-row
// selection beside them. The last row is the one for new entries: appended rows go above it, and a
// value written into it makes a fresh one below. Row indexes from callers go through stored() on
// their way to the store and the flag vectors, because rows announced as removed stay stored until
// the whole removal is announced. Structural changes run between Qt's begin and end calls, and the
// flag vectors must grow and shrink at the same positions as the store.
GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_store.insertEmptyRows(0, 1); // the row for new entries
}

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children. Rows announced as
    // removed but still stored are taken off the count.
    return parent.isValid() ? 0 : m_store.rowCount() - m_pendingCount;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The store answers with one entry for each stored row. Dropping the entries of the pending runs
// makes the positions in the result the model's row indexes again.
template<typename Vector>
Vector GridModel::withoutPending(Vector stored) const
{
    eraseRuns(stored, m_pendingRuns);
    return stored;
}

// An empty vector stands for "no row has a flag", so a grid that never sets one stores none. The
// index is not checked here; callers pass an existing row.
bool GridModel::hasFlag(int index, Flag flag) const
{
    return !m_flags.empty() && (m_flags[size_t(stored(index))] & flag);
}

void GridModel::setFlag(int index, Flag flag, bool on)
{
    if (m_flags.empty()) {
        // Clearing a flag that no row has needs no vector.
        if (!on) {
            return;
        }
        m_flags.assign(size_t(m_store.rowCount()), 0);
    }
    quint8 &flags = m_flags[size_t(stored(index))];
    // The casts are needed because | and ~ promote a quint8 to int.
    flags = on ? quint8(flags | flag) : quint8(flags & ~flag);
}

// Gives write access to a row's selection serial, making the vector on first use with one zero for
// each stored row. Zero means not selected. Callers adjust m_selectedRowCount themselves when a
// serial turns from or to zero.
quint32 &GridModel::serialToSet(int index)
{
    if (m_serials.empty()) {
        m_serials.assign(size_t(m_store.rowCount()), 0);
    }
    return m_serials[size_t(stored(index))];
}

// Opens zeroed entries for rows newly put into the store at the same position. Each path that adds
// rows to an existing table must call this, or the entries below would describe the wrong rows. An
// empty vector stays empty, since it already reads as all zero.
void GridModel::flagsStored(size_t at, size_t count)
{
    if (!m_serials.empty()) {
        m_serials.insert(m_serials.begin() + qsizetype(at), count, 0);
    }
    if (!m_flags.empty()) {
        m_flags.insert(m_flags.begin() + qsizetype(at), count, 0);
    }
}

void GridModel::checkRow(int row) const
{
    if (row < 0 || row >= m_store.rowCount() - m_pendingCount) { // rowCount() without a call
        throw GridError("в таблице нет такой строки");
    }
}

void GridModel::checkCell(CellRef cell) const
{
    checkRow(cell.row);
    if (cell.column < 0 || cell.column >= columnCount()) {
        throw GridError("в таблице нет такого столбца");
    }
}

// Qt's side.

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return text({index.row(), index.column()});
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) {
        return false;
    }
    const QString text = value.toString();
    // Empty text is passed as CellValue() rather than as an empty string, so that leaving the
    // editor empty in the row for new entries adds no row.
    setValue({index.row(), index.column()}, text.isEmpty() ? CellValue() : CellValue(text));
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row headers count from one: section 0 reads "1".
        return role == Qt::DisplayRole ? QVariant(QString::number(section + 1)) : QVariant();
    }
    if (section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[size_t(section)].header;
    case Qt::ToolTipRole:
        return m_columns[size_t(section)].headerToolTip.isEmpty()
            ? QVariant()
            : QVariant(m_columns[size_t(section)].headerToolTip);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Columns.

const GridColumn &GridModel::column(int column) const
{
    if (column < 0 || column >= columnCount()) {
        throw GridError("в таблице нет такого столбца");
    }
    return m_columns[size_t(column)];
}

// The call to column() is there for its range check, which throws before anything is changed.
void GridModel::setColumn(int column, const GridColumn &settings)
{
    (void)this->column(column);
    m_columns[size_t(column)] = settings;
    emit headerDataChanged(Qt::Horizontal, column, column);
    emit columnsChanged();
}

// Only ever widens the table; a smaller or equal number changes nothing. With 3 columns and 5
// needed, columns 3 and 4 are announced and both get the given settings.
void GridModel::prepareColumns(int needed, const GridColumn &settings)
{
    if (needed > Grid::maxColumns) {
        throw GridError("в таблице не может быть больше 16384 столбцов");
    }
    const int count = columnCount();
    if (needed <= count) {
        return;
    }
    beginInsertColumns({}, count, needed - 1);
    // The settings are in place before anyone hears of the columns: the view sizes them then.
    m_columns.resize(size_t(needed), settings);
    m_store.setColumnCount(needed);
    endInsertColumns();
    emit columnsChanged();
}

void GridModel::appendColumn(const GridColumn &column)
{
    prepareColumns(columnCount() + 1, column);
}

// Growing goes through prepareColumns() and its limit. Shrinking cuts from the right: from 6
// columns to 4, columns 4 and 5 go. m_columns must be cut before endRemoveColumns(), because
// columnCount() is its size.
void GridModel::setColumnCount(int count)
{
    if (count < 0) {
        throw GridError("число столбцов не может быть меньше нуля");
    }
    if (count >= columnCount()) {
        prepareColumns(count);
        return;
    }
    beginRemoveColumns({}, count, columnCount() - 1);
    m_store.setColumnCount(count);
    m_columns.resize(size_t(count));
    endRemoveColumns();
    emit columnsChanged();
}

void GridModel::removeColumn(int column)
{
    (void)this->column(column);
    beginRemoveColumns({}, column, column);
    m_store.removeColumn(column);
    m_columns.erase(m_columns.begin() + column);
    endRemoveColumns();
    emit columnsChanged();
}

// Rows.

void GridModel::insertBeforeNewRow(RowStore::NewRows made)
{
    // Columns come first, in their own begin and end pair, since Qt does not allow one structural
    // change inside another. They are widened even if there turn out to be no rows.
    prepareColumns(made.columnsNeeded());
    if (made.size() == 0) {
        return;
    }
    // The new rows take the place of the row for new entries and push it down: with 5 rows, 3
    // added ones become rows 4 to 6 and that row moves from 4 to 7.
    const int at = newRowIndex();
    beginInsertRows({}, at, at + int(made.size()) - 1);
    flagsStored(size_t(at), size_t(made.size()));
    m_store.insertRows(at, std::move(made));
    endInsertRows();
}

void GridModel::appendRow(const std::vector<CellValue> &values)
{
    insertBeforeNewRow(m_store.valueRow(values));
}

void GridModel::appendTextRows(std::vector<std::vector<QString>> rows)
{
    if (rows.empty()) {
        return;
    }
    insertBeforeNewRow(m_store.textRows(rows));
}

void GridModel::appendUtf8Rows(std::span<const QByteArrayView> lines, linerows::Utf8 bytes)
{
    if (lines.empty()) {
        return;
    }
    insertBeforeNewRow(m_store.utf8Rows(lines, bytes));
}

void GridModel::appendScannedRows(std::span<const linerows::ScannedLine> lines)
{
    if (lines.empty()) {
        return;
    }
    insertBeforeNewRow(m_store.scannedRows(lines));
}

// Reading a table takes three steps: startReading(), readRow() for the lines, then
// commitReading(). The first two only pass on to the store and send no signals; views hear of the
// rows at the commit.
GridModel::ReadingHandle GridModel::startReading(qsizetype size, qsizetype rows)
{
    return m_store.startReading(size, rows);
}

void GridModel::readRow(Reading &reading, qsizetype begin, qint32 length, int pieces,
                        bool validUtf8)
{
    m_store.readRow(reading, begin, length, pieces, validUtf8);
}

void GridModel::commitReading(Reading &reading)
{
    prepareColumns(RowStore::readingColumns(reading));
    insertBeforeNewRow(m_store.commitReading(reading));
}

void GridModel::insertEmptyRows(int at, int count)
{
    // The index of the row for new entries is itself allowed: the rows then go directly above it.
    // The position is checked before the count, so a wrong one throws even when nothing would be
    // inserted.
    if (at < 0 || at > newRowIndex()) {
        throw GridError("строки вставляются только выше строки для новых записей");
    }
    if (count <= 0) {
        return;
    }
    beginInsertRows({}, at, at + count - 1);
    m_store.insertEmptyRows(at, count);
    flagsStored(size_t(at), size_t(count));
    endInsertRows();
}

// Throws if the range reaches the row for new entries, whereas removeRowSet() leaves that row out
// and removes the rest.
void GridModel::removeRowRange(int first, int count)
{
    if (count <= 0) {
        return;
    }
    checkRow(first);
    checkRow(first + count - 1);
    if (first + count - 1 == newRowIndex()) {
        throw GridError("строку для новых записей удалить нельзя");
    }
    removeRunsBottomUp({{first, count}});
}

void GridModel::removeRowSet(std::vector<int> rows)
{
    // Sorted and without duplicates, the list needs only its two ends checked, and neighbouring
    // rows can be joined into runs.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        return;
    }
    checkRow(rows.front());
    checkRow(rows.back());
    if (rows.back() == newRowIndex()) {
        rows.pop_back();
    }
    std::vector<std::pair<int, int>> runs; // bottom-up
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Walking upwards, a row directly above the last run extends it. Rows 7, 3, 4, 7 become 3,
        // 4, 7 and then the runs {7, 1} and {3, 2}.
        if (!runs.empty() && runs.back().first == *it + 1) {
            --runs.back().first;
            ++runs.back().second;
        } else {
            runs.emplace_back(*it, 1);
        }
    }
    removeRunsBottomUp(runs);
}

// Announces each run separately but moves the stored rows once, at the end. The runs must be given
// from the bottom up and must not overlap. In between, the model already answers as if the
// announced rows were gone, by way of m_pendingRuns.
void GridModel::removeRunsBottomUp(const std::vector<std::pair<int, int>> &runs)
{
    if (runs.empty()) {
        return;
    }
    bool selectionChanged = false;
    for (const auto &[first, count] : runs) {
        beginRemoveRows({}, first, first + count - 1);
        // Every run announced so far lies below this one, so its stored position is its
        // position; the rows stay stored until the last run is announced.
        for (int i = first; i < first + count; ++i) {
            // Removed rows leave the selection. The count must follow, because selectedRows()
            // stops searching once it has found that many.
            if (!m_serials.empty() && m_serials[size_t(i)]) {
                --m_selectedRowCount;
                selectionChanged = true;
            }
        }
        // Put in front, the runs end up in ascending order although they arrive from the bottom
        // up.
        m_pendingRuns.insert(m_pendingRuns.begin(), {first, count});
        // Counted before endRemoveRows(), because views ask for rowCount() on that signal and must
        // get the reduced number while the store still holds the rows.
        m_pendingCount += count;
        endRemoveRows();
    }
    // One pass moves the kept rows (and their flags) down over the removed ones.
    m_store.removeRuns(m_pendingRuns);
    // The same runs leave both vectors as left the store, so that entries and stored rows match
    // again. Only then may the pending runs be cleared.
    eraseRuns(m_serials, m_pendingRuns);
    eraseRuns(m_flags, m_pendingRuns);
    m_pendingRuns.clear();
    m_pendingCount = 0;
    // Sent once for all runs, and only when stored positions and model indexes agree again.
    if (selectionChanged) {
        emit rowSelectionChanged();
    }
}

void GridModel::setRowCount(int count)
{
    if (count < 1) {
        throw GridError("строка для новых записей остаётся всегда");
    }
    const int current = rowCount();
    if (count > current) {
        insertEmptyRows(newRowIndex(), count - current);
        return;
    }
    if (count < current) {
        // The cut ends just above the row for new entries, which survives as the last row. From 10
        // rows to 4, rows 3 to 8 go and the old row 9 becomes row 3.
        removeRowRange(count - 1, current - count);
    }
    // A count of one means an empty table, so the remaining row also loses its selection, contents
    // and flags. With larger counts the row for new entries keeps what it has.
    if (count == 1) {
        if (selectionSerial(0)) {
            m_serials[0] = 0;
            --m_selectedRowCount;
            emit rowSelectionChanged();
        }
        m_store.clearRow(0);
        if (!m_flags.empty()) {
            m_flags[0] = 0;
        }
        if (columnCount() > 0) {
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        }
    }
}

// Cells.

CellValue GridModel::value(CellRef cell) const
{
    checkCell(cell);
    return m_store.value(stored(cell));
}

void GridModel::setValue(CellRef cell, const CellValue &value)
{
    checkCell(cell);
    // A value written here turns the row into an ordinary one, so a fresh row is first added below
    // it. With 5 rows, writing to row 4 adds row 5, and the written cell keeps its index. An empty
    // value adds nothing.
    if (cell.row == newRowIndex()) {
        if (std::holds_alternative<std::monostate>(value)) {
            return;
        }
        const int fresh = rowCount();
        beginInsertRows({}, fresh, fresh);
        // The position is the store's own row count, not the model's: the end of the store also
        // lies behind rows that are pending removal.
        m_store.insertEmptyRows(m_store.rowCount(), 1);
        flagsStored(size_t(m_store.rowCount() - 1), 1);
        endInsertRows();
    }
    if (m_store.setValue(stored(cell), value)) {
        const QModelIndex at = index(cell.row, cell.column);
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
    }
}

void GridModel::setColumnValues(int column, std::span<const int> rows,
                                std::span<const CellValue> values,
                                const std::function<void(std::span<const int> rows)> &stored)
{
    if (rows.size() != values.size()) {
        throw GridError("число строк не совпадает с числом значений");
    }
    // Every row is checked before the first value is written, so a bad one throws with the column
    // untouched.
    for (const int r : rows) {
        checkCell({r, column});
        if (r == newRowIndex()) {
            throw GridError("нельзя записать значения в строку для новых записей");
        }
    }
    std::vector<int> sorted; // the rows whose text changed
    if (m_pendingRuns.empty()) {
        sorted = m_store.setColumnValues(column, rows, values);
    } else {
        std::vector<int> at(rows.begin(), rows.end());
        for (int &r : at) {
            // The callback parameter hides the method of the same name, hence this->.
            r = this->stored(r);
        }
        sorted = m_store.setColumnValues(column, at, values);
        for (int &r : sorted) { // back to the view's indexes: every run stored above it
            // Runs are compared with the stored position, not with the index being reduced. With
            // the run {2, 3} pending, stored row 7 becomes row 4.
            const int storedAt = r;
            for (const auto &[first, count] : m_pendingRuns) {
                r -= first < storedAt ? count : 0;
            }
        }
    }
    if (!std::is_sorted(sorted.begin(), sorted.end())) {
        std::sort(sorted.begin(), sorted.end());
    }
    // A row written more than once is measured and announced once, with its last value.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The callback gets the changed rows, ascending and without repeats, after the values are
    // stored but before any view hears of them. It is also called when no row changed.
    if (stored) {
        stored(sorted);
    }
    // Neighbouring rows share one signal: for rows 3, 4, 5 and 9, one covers 3 to 5 and another
    // covers 9.
    for (size_t first = 0; first < sorted.size();) {
        size_t last = first;
        while (last + 1 < sorted.size() && sorted[last + 1] <= sorted[last] + 1) {
            ++last;
        }
        emit dataChanged(index(sorted[first], column), index(sorted[last], column),
                         {Qt::DisplayRole, Qt::EditRole});
        first = last + 1;
    }
}

bool GridModel::hasValue(CellRef cell) const
{
    checkCell(cell);
    return m_store.hasValue(stored(cell));
}

QString GridModel::text(CellRef cell) const
{
    checkCell(cell);
    return m_store.text(stored(cell));
}

std::optional<double> GridModel::number(CellRef cell) const
{
    checkCell(cell);
    return m_store.number(stored(cell));
}

std::vector<std::optional<double>> GridModel::columnNumbers(int column) const
{
    (void)this->column(column);
    return withoutPending(m_store.columnNumbers(column));
}

void GridModel::rowNumbers(std::span<const int> rows, int left, int right,
                           std::span<double> out) const
{
    if (rows.empty() || right < left) {
        return;
    }
    // Only the first row is checked, together with both column bounds; the caller answers for the
    // other rows.
    checkCell({rows.front(), left});
    checkCell({rows.front(), right});
    if (m_pendingRuns.empty()) {
        m_store.rowNumbers(rows, left, right, out);
        return;
    }
    std::vector<int> at(rows.begin(), rows.end());
    for (int &r : at) {
        r = stored(r);
    }
    m_store.rowNumbers(at, left, right, out);
}

QString GridModel::tag(CellRef cell) const
{
    checkCell(cell);
    return m_store.tag(stored(cell));
}

void GridModel::setTag(CellRef cell, const QString &tag)
{
    checkCell(cell);
    m_store.setTag(stored(cell), tag);
    const QModelIndex changed = index(cell.row, cell.column);
    // Announced under Qt::UserRole alone, so a listener that looks at the roles can tell it from a
    // change of text.
    emit dataChanged(changed, changed, {Qt::UserRole});
}

const CellStyle &GridModel::ownStyle(CellRef cell) const
{
    checkCell(cell);
    return m_store.ownStyle(stored(cell));
}

void GridModel::setOwnStyle(CellRef cell, const CellStyle &style)
{
    checkCell(cell);
    m_store.setOwnStyle(stored(cell), style);
    const QModelIndex changed = index(cell.row, cell.column);
    emit dataChanged(changed, changed, {Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole});
}

bool GridModel::rowHasOwnStyles(int row) const
{
    return m_store.rowHasOwnStyles(stored(row));
}

std::optional<QByteArrayView> GridModel::narrowLine(int row) const
{
    return m_store.narrowLine(stored(row));
}

std::optional<QByteArrayView> GridModel::narrowCell(CellRef cell) const
{
    checkCell(cell);
    return m_store.narrowCell(stored(cell));
}

void GridModel::appendFileForm(int row, QByteArray &out) const
{
    checkRow(row);
    m_store.appendFileForm(stored(row), out);
}

int GridModel::findInRow(int row, QStringView term) const
{
    checkRow(row);
    return m_store.findInRow(stored(row), term);
}

std::vector<char> GridModel::rowsContaining(QStringView term) const
{
    return withoutPending(m_store.rowsContaining(term));
}

// Row flags.

bool GridModel::isHidden(int row) const
{
    return hasFlag(row, Hidden);
}

void GridModel::setHidden(int row, bool hidden)
{
    checkRow(row);
    // The row for new entries cannot be hidden: asking for it clears the flag instead. No signal
    // is sent from here.
    setFlag(row, Hidden, hidden && row != newRowIndex());
}

bool GridModel::isHeightStale(int row) const
{
    return hasFlag(row, HeightStale);
}

void GridModel::setHeightStale(int row, bool stale)
{
    setFlag(row, HeightStale, stale);
}

std::vector<int> GridModel::hiddenRows() const
{
    std::vector<int> hidden;
    if (m_flags.empty()) {
        return hidden;
    }
    for (int r = 0; r < rowCount(); ++r) {
        if (hasFlag(r, Hidden)) {
            hidden.push_back(r);
        }
    }
    return hidden;
}

quint32 GridModel::selectionSerial(int row) const
{
    return m_serials.empty() ? 0 : m_serials[size_t(stored(row))];
}

// Serials record the order of selection: a higher one was selected later. Numbers are not reused
// until the counter reaches its maximum. Then the selected rows are renumbered from 1: serials 7,
// 4000000000 and 12 become 1, 3 and 2, and the next one given is 4.
quint32 GridModel::nextSerial()
{
    if (m_selectionSerial == std::numeric_limits<quint32>::max()) {
        // Renumber in the same order; four billion selections would take a long session.
        std::vector<std::pair<quint32, int>> order;
        for (int r = 0; r < rowCount(); ++r) {
            if (const quint32 serial = selectionSerial(r)) {
                order.emplace_back(serial, r);
            }
        }
        std::sort(order.begin(), order.end());
        m_selectionSerial = 0;
        for (const auto &[serial, r] : order) {
            serialToSet(r) = ++m_selectionSerial;
        }
    }
    return ++m_selectionSerial;
}

void GridModel::setRowSelected(int index, bool selected)
{
    checkRow(index);
    if (bool(selectionSerial(index)) == selected) {
        if (selected) {
            // Taken before the row is written, since nextSerial() may renumber this row too, and
            // the new serial has to replace that number.
            const quint32 serial = nextSerial(); // selected again: now the most recent
            serialToSet(index) = serial;
            emit rowSelectionChanged();
        }
        return;
    }
    const quint32 serial = selected ? nextSerial() : 0;
    serialToSet(index) = serial;
    m_selectedRowCount += selected ? 1 : -1;
    emit rowSelectionChanged();
}

// Sets the selection from one entry per row; rows beyond the end of the vector keep their state.
// Rows chosen here get rising serials from top to bottom, even if they were selected before, so
// the lowest one counts as the most recent.
void GridModel::setRowSelection(const std::vector<char> &selected)
{
    const int count = std::min(rowCount(), int(selected.size()));
    for (int i = 0; i < count; ++i) {
        if (selected[size_t(i)]) {
            if (!selectionSerial(i)) {
                ++m_selectedRowCount;
            }
            const quint32 serial = nextSerial();
            serialToSet(i) = serial;
        } else if (selectionSerial(i)) {
            serialToSet(i) = 0;
            --m_selectedRowCount;
        }
    }
    emit rowSelectionChanged();
}

void GridModel::selectAllRows()
{
    setRowSelection(std::vector<char>(size_t(rowCount()), 1));
}

void GridModel::clearRowSelection()
{
    if (m_selectedRowCount == 0) {
        return;
    }
    // An empty vector reads as serial zero for each row, so there is no need to walk the rows.
    m_serials = {};
    m_selectedRowCount = 0;
    emit rowSelectionChanged();
}

// Lists the selected rows with the most recent first. If rows 2, 7 and 9 have serials 5, 6 and 4,
// the result is 7, 2, 9.
std::vector<int> GridModel::selectedRows() const
{
    std::vector<std::pair<quint32, int>> order;
    order.reserve(size_t(m_selectedRowCount));
    // The search ends as soon as all selected rows are found, so it relies on m_selectedRowCount
    // being exact: too low a count would lose rows.
    for (int r = 0; r < rowCount() && int(order.size()) < m_selectedRowCount; ++r) {
        if (const quint32 serial = selectionSerial(r)) {
            order.emplace_back(serial, r);
        }
    }
    // Rows selected together (select all, a find) have rising serials: reversing is sorting.
    if (std::is_sorted(order.begin(), order.end())) {
        std::reverse(order.begin(), order.end());
    } else {
        std::sort(order.begin(), order.end(), std::greater<>());
    }
    std::vector<int> rows;
    rows.reserve(order.size());
    for (const auto &entry : order) {
        rows.push_back(entry.second);
    }
    return rows;
}

} // namespace toolkit
