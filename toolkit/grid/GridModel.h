// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's model: its columns and its rows in compact storage, the row for new entries, and the
// per-row flags (hidden, selected as a whole row with a selection serial number) that would cost
// a hundredfold through the view's own structures. Rows change in contiguous blocks: one
// beginInsertRows per append, one beginRemoveRows per run. The view, its selection of cells and
// its painting belong to Grid.

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/GridLines.h"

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
    void appendUtf8Rows(std::span<const QByteArrayView> lines, Grid::Utf8 bytes);
    void appendScannedRows(std::span<const Grid::ScannedLine> lines);
    // Grid::FileRows: rows whose lines stay where the reader read them. A reading dropped
    // without its commit gives its block back.
    struct Reading;
    struct DropReading
    {
        GridModel *model;
        void operator()(Reading *reading) const;
    };
    using ReadingHandle = std::unique_ptr<Reading, DropReading>;
    ReadingHandle startReading(qsizetype size, qsizetype rows);
    static char *readingText(const Reading &reading);
    void readRow(Reading &reading, qsizetype begin, qint32 length, int pieces, bool validUtf8);
    void commitReading(Reading &reading);
    void insertEmptyRows(int at, int count);
    void removeRowRange(int first, int count);
    void removeRowSet(std::vector<int> rows);
    void setRowCount(int count);

    // Cells.
    CellValue value(CellRef cell) const;
    void setValue(CellRef cell, const CellValue &value);
    // `stored` is called once with the rows whose cell's text changed (ascending), before any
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
    // It is found without the cursor of the cells located last: several threads may ask at once.
    std::optional<QByteArrayView> narrowCell(CellRef cell) const;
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
    // A number kept in a narrow row: its text is the cell's piece of the line, its exact value
    // is kept here, so that a calculation writing thousands of results leaves the rows narrow.
    struct NarrowNumber
    {
        int column = -1; // -1: none
        double value = 0;
    };
    struct Row;
    struct RowMore;
    struct RowDetail;
    struct Term;
    struct CellExtra;

    Row &row(int index);
    const Row &row(int index) const;
    size_t stored(int index) const; // where row `index` is in m_rows (and m_serials)
    quint32 &serialToSet(int index);
    // Rows were put into m_rows at `at`: unselected, without numbers.
    void rowsStored(size_t at, size_t count);
    // The first number of row `index`; null while no row has one.
    NarrowNumber *firstNumber(int index);
    const NarrowNumber *firstNumber(int index) const;
    NarrowNumber &firstNumberToSet(int index);
    Row makeTextRow(const std::vector<QString> &texts);
    // Puts the rows in front of the row for new entries, in one insertion.
    void insertBeforeNewRow(std::vector<Row> made);
    void makeWide(int index);
    // Appends columns up to `needed`, each with `settings`.
    void prepareColumns(int needed, const GridColumn &settings = {});
    CellValue valueOf(const Row &row, int column) const;
    // `where` gives the Piece of a text cell in a narrow row, `read` reads its bytes.
    std::optional<double> numberIn(int index, int column, const auto &where,
                                   const auto &read) const;
    QString narrowText(CellRef cell) const;         // a present cell of a narrow row
    QByteArrayView narrowBytes(CellRef cell) const; // a cell of a narrow row
    // A cell of a narrow row's line: [start, end), its tab at end.
    struct Piece
    {
        int start;
        int end;
    };
    static Piece pieceOf(QByteArrayView line, int column);
    // The same through the cursor: the cells of a row are mostly read from left to right, so a
    // look goes on from the cell located last. Every change of rows or lines forgets it.
    Piece locate(int row, int column) const;
    void forgetCursor() const { m_cursor.row = -1; }
    // A row's line: replaced by a copy of `line`; without the bytes [from, to); with `bytes` in
    // place of a piece. Lines stay where they are until settleLines(), which may copy them all
    // together, so it runs only at the end of a change.
    void setLine(Row &row, QByteArrayView line);
    void cutLine(Row &row, int from, int to);
    void replacePiece(Row &row, Piece piece, QByteArrayView bytes);
    void settleLines();
    // Writes a cell (of a row that is not the row for new entries) in the row's present form,
    // or makes the row wide for it. False when its text stays as it was: nothing to show or
    // measure again.
    // `numberText`, when not empty, is the number's text, written already.
    bool store(CellRef cell, const CellValue &value, QByteArrayView numberText = {});
    enum class Write { Unchanged, Changed, NotNarrow };
    Write storeNarrow(CellRef cell, const CellValue &value, QByteArrayView numberText);
    void removeRunsBottomUp(const std::vector<std::pair<int, int>> &runs);
    int find(int index, const Term &term) const;
    const CellExtra *extra(CellRef cell) const; // null when the cell has no tag or own style
    CellExtra &extraToSet(CellRef cell);
    quint32 nextSerial();

    std::vector<GridColumn> m_columns;
    LineStore m_lines; // declared before the rows that point into it
    std::vector<Row> m_rows;
    // The whole-row selection serial of each stored row, beside the rows rather than in them:
    // empty while no row is selected.
    std::vector<quint32> m_serials;
    // Each stored row's first number, beside the rows: empty while no row has one.
    std::vector<NarrowNumber> m_numbers;
    // During a removal of several runs: runs already announced as removed but still stored,
    // ascending (see removeRunsBottomUp).
    std::vector<std::pair<int, int>> m_pendingRuns;
    int m_pendingCount = 0;
    struct Cursor
    {
        int row = -1;
        int column = 0;
        int start = 0;
    };
    mutable Cursor m_cursor;
    quint32 m_selectionSerial = 0;
    int m_selectedRowCount = 0;
};

} // namespace toolkit
