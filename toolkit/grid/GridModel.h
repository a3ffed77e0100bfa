// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's Qt model: an adaptor over the RowStore that holds the cells. It announces every
// change of rows, columns and cells to the views (rows change in contiguous blocks: one
// beginInsertRows per append, one beginRemoveRows per run, removals from the bottom up), keeps
// the columns' settings and the per-row flags that would cost a hundredfold through the view's
// own structures (hidden, selected as a whole row with a selection serial number, height
// stale), and says in the user's words what is wrong with an index. The view, its selection of
// cells and its painting are GridView's.
//
// A removal of several runs announces each run by itself, from the bottom up, and views read
// the model between the announcements; the rows announced stay in the store until the last
// run is announced, when one pass takes them all out. Meanwhile m_pendingRuns holds the runs
// announced, ascending and disjoint, by position in the store, and the view's row r is the
// store's row stored(r) (r plus the pending rows at or above its place). The run being
// announced lies above every pending one, so its view position is its store position. The
// flags beside the rows are kept by store position too. Outside a removal m_pendingRuns is
// empty and the positions are the same.

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/LineRows.h"
#include "toolkit/grid/RowStore.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>

namespace toolkit {

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role, from the cell editor: the empty text gives no value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Columns.
    const GridColumn &column(int column) const;
    void setColumn(int column, const GridColumn &settings);
    void setColumnCount(int count);
    void appendColumn(const GridColumn &column);
    void removeColumn(int column);

    // Rows; the last is the row for new entries.
    int newRowIndex() const { return rowCount() - 1; }
    void appendRow(const std::vector<CellValue> &values);
    void appendTextRows(std::vector<std::vector<QString>> rows);
    void appendUtf8Rows(std::span<const QByteArrayView> lines, linerows::Utf8 bytes);
    void appendScannedRows(std::span<const linerows::ScannedLine> lines);
    // linerows::FileRows: rows whose lines stay where the reader read them. A reading dropped
    // without its commit gives its block back.
    using Reading = RowStore::Reading;
    using ReadingHandle = RowStore::ReadingHandle;
    ReadingHandle startReading(qsizetype size, qsizetype rows);
    static char *readingText(const Reading &reading) { return RowStore::readingText(reading); }
    void readRow(Reading &reading, qsizetype begin, qint32 length, int pieces, bool validUtf8);
    void commitReading(Reading &reading);
    void insertEmptyRows(int at, int count);
    void removeRowRange(int first, int count);
    void removeRowSet(std::vector<int> rows);
    void setRowCount(int count);

    // Cells.
    CellValue value(CellRef cell) const;
    void setValue(CellRef cell, const CellValue &value);
    // As Grid::setColumnValues (a row named twice gets its values in turn). `stored` is called
    // once with the rows whose cell's text changed (ascending, each once), before any
    // dataChanged; a cell whose text stays as it was (a calculation giving the same result) has
    // neither.
    void setColumnValues(int column, std::span<const int> rows, std::span<const CellValue> values,
                         const std::function<void(std::span<const int> rows)> &stored = {});
    bool hasValue(CellRef cell) const;
    QString text(CellRef cell) const;
    std::optional<double> number(CellRef cell) const;
    std::vector<std::optional<double>> columnNumbers(int column) const;
    // number() of the cells of the given rows, 0 where there is none, each row's columns from
    // `right` down to `left`, into out, row after row; several threads share a long list of rows.
    void rowNumbers(std::span<const int> rows, int left, int right, std::span<double> out) const;
    QString tag(CellRef cell) const;
    void setTag(CellRef cell, const QString &tag);
    const CellStyle &ownStyle(CellRef cell) const;
    void setOwnStyle(CellRef cell, const CellStyle &style);
    bool rowHasOwnStyles(int row) const;
    // The stored bytes of a narrow row (see Grid.h), nullopt for a wide one: painting and row
    // heights read them without decoding every cell.
    std::optional<QByteArrayView> narrowLine(int row) const;
    // A cell's bytes in a narrow row (empty for a cell without a value), nullopt for a wide row.
    std::optional<QByteArrayView> narrowCell(CellRef cell) const;
    // What threads that share out a walk over the rows may read, by the view's row indexes;
    // valid until the rows change.
    RowStore::SharedRows sharedRows() const { return m_store.shared(m_pendingRuns); }
    void appendFileForm(int row, QByteArray &out) const;
    int findInRow(int row, QStringView term) const;
    std::vector<char> rowsContaining(QStringView term) const;

    // Row flags.
    bool isHidden(int row) const;
    void setHidden(int row, bool hidden);
    std::vector<int> hiddenRows() const;
    // The grid measures wrapped row heights when rows come into view; until then a row whose
    // cells changed keeps this flag (kept here so that it moves with the row).
    bool isHeightStale(int row) const;
    void setHeightStale(int row, bool stale);
    // 0 when the row is not selected as a whole row; larger is more recent.
    quint32 selectionSerial(int row) const;
    bool isRowSelected(int row) const { return selectionSerial(row) != 0; }
    void setRowSelected(int row, bool selected);
    void setRowSelection(const std::vector<char> &selected);
    void selectAllRows();
    void clearRowSelection();
    int selectedRowCount() const { return m_selectedRowCount; }
    std::vector<int> selectedRows() const; // most recent first

    void checkCell(CellRef cell) const; // GridError outside the table
    void checkRow(int row) const;

signals:
    // Whole-row selection flags changed (no dataChanged: selecting 100 000 rows is one signal).
    void rowSelectionChanged();
    void columnsChanged();

private:
    CellRef stored(CellRef cell) const { return {stored(cell.row), cell.column}; }
    int stored(int index) const { return skipRuns(index, m_pendingRuns); }
    // A vector with one element per stored row, without the runs pending removal.
    template<typename Vector>
    Vector withoutPending(Vector stored) const;
    enum Flag : quint8 { Hidden = 1, HeightStale = 2 };
    bool hasFlag(int index, Flag flag) const;
    void setFlag(int index, Flag flag, bool on);
    quint32 &serialToSet(int index);
    // Rows were put into the store at `at`: unselected, without flags.
    void flagsStored(size_t at, size_t count);
    // Puts the rows in front of the row for new entries, in one insertion.
    void insertBeforeNewRow(RowStore::NewRows made);
    // Appends columns up to `needed`, each with `settings`.
    void prepareColumns(int needed, const GridColumn &settings = {});
    void removeRunsBottomUp(const std::vector<std::pair<int, int>> &runs);
    quint32 nextSerial();

    std::vector<GridColumn> m_columns; // as many as the store's columnCount()
    RowStore m_store;                  // its last row is the row for new entries
    // The whole-row selection serial of each stored row: empty while no row is selected.
    std::vector<quint32> m_serials;
    // Each stored row's Flags: empty while no row has one.
    std::vector<quint8> m_flags;
    // During a removal of several runs: runs already announced as removed but still stored,
    // ascending, by stored position (see removeRunsBottomUp).
    RowRuns m_pendingRuns;
    int m_pendingCount = 0;
    quint32 m_selectionSerial = 0;
    int m_selectedRowCount = 0;
};

} // namespace toolkit
