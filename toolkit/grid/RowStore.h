// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's rows in compact storage, apart from Qt's model: the cells of every row, the line
// blocks that hold the narrow rows' bytes, the exact numbers kept beside them, the cells' tags
// and own styles, the cursor of the cell located last, and the row search. It knows nothing of
// views or signals: GridModel announces each change and keeps the per-row flags.
//
// A row is narrow or wide. Narrow: its line is each present cell's UTF-8 text followed by a
// tab (no tab or line break inside a cell), cells beyond the line's pieces have no value, and a
// cell that holds a number keeps its text in the line and its exact value beside it. Wide: one
// CellValue per cell. A row becomes wide (makeWide) the first time it must hold what a line
// cannot say: no value before a present cell, a text with a tab or line break, a lone
// surrogate. Lines stay where they are in the blocks until the end of a change, when
// settleLines() may copy them all together; no pointer into a line outlives one call.
//
// Indexes are positions in the store, checked by the caller (GridModel says what is wrong in
// the user's words). Rows are changed through one thread. Reads that go through the cursor
// (value, text, number) belong to that thread too; threads that share out a walk over the rows
// read through SharedRows, which has no cursor to reach.

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/GridLines.h"
#include "toolkit/grid/LineRows.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace toolkit {

// Contiguous runs of rows, each (first, count), ascending and disjoint: what a removal of many
// rows takes out in one pass.
using RowRuns = std::vector<std::pair<int, int>>;

// The position among all rows of `index` counted among the rows outside the runs.
inline int skipRuns(int index, std::span<const std::pair<int, int>> runs)
{
    for (const auto &[first, count] : runs) {
        if (index < first) {
            break;
        }
        index += count;
    }
    return index;
}

// Erases the runs from a vector with one element per row, in one pass.
template<typename Vector>
void eraseRuns(Vector &stored, std::span<const std::pair<int, int>> runs)
{
    if (runs.empty() || stored.empty()) {
        return;
    }
    auto write = stored.begin() + runs.front().first;
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto keptFrom = stored.begin() + runs[i].first + runs[i].second;
        const auto keptTo = i + 1 < runs.size() ? stored.begin() + runs[i + 1].first : stored.end();
        write = std::move(keptFrom, keptTo, write);
    }
    stored.erase(write, stored.end());
}

class RowStore
{
    struct Row;
    struct RowMore;
    struct RowDetail;
    struct CellExtra;
    struct Term;
    // A number kept in a narrow row: its text is the cell's piece of the line, its exact value
    // is kept here, so that a calculation writing thousands of results leaves the rows narrow.
    struct NarrowNumber
    {
        int column = -1; // -1: none
        double value = 0;
    };

public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    int rowCount() const;
    int columnCount() const { return m_columns; }
    // More columns: their cells have no value. Fewer: the cells beyond go.
    void setColumnCount(int count);
    void removeColumn(int column);

    // Rows made but not stored yet, their lines already in the store's blocks: the caller
    // learns the columns they need, announces them, then insertRows(). Dropped, they give their
    // lines back.
    class NewRows
    {
    public:
        NewRows(NewRows &&other) noexcept;
        NewRows &operator=(NewRows &&other) = delete;
        ~NewRows();
        qsizetype size() const;
        // At most Grid::maxColumns + 1: more than the grid may have.
        int columnsNeeded() const { return m_columns; }

    private:
        friend class RowStore;
        explicit NewRows(RowStore &store);
        RowStore *m_store;
        std::vector<Row> m_rows;
        int m_columns = 0;
    };
    NewRows valueRow(const std::vector<CellValue> &values);
    NewRows textRows(const std::vector<std::vector<QString>> &rows);
    // As linerows::appendUtf8Rows and linerows::appendScannedRows describe.
    NewRows utf8Rows(std::span<const QByteArrayView> lines, linerows::Utf8 bytes);
    NewRows scannedRows(std::span<const linerows::ScannedLine> lines);
    // linerows::FileRows: rows whose lines stay where the reader read them, in a block of their
    // own. A reading dropped without its commit gives its block back.
    struct Reading;
    struct DropReading
    {
        RowStore *store;
        void operator()(Reading *reading) const;
    };
    using ReadingHandle = std::unique_ptr<Reading, DropReading>;
    ReadingHandle startReading(qsizetype size, qsizetype rows);
    static char *readingText(const Reading &reading);
    void readRow(Reading &reading, qsizetype begin, qint32 length, int pieces, bool validUtf8);
    static int readingColumns(const Reading &reading); // as NewRows::columnsNeeded()
    NewRows commitReading(Reading &reading);           // the reading is then empty

    // The rows from `at` on move down; at <= rowCount().
    void insertRows(int at, NewRows rows);
    void insertEmptyRows(int at, int count);
    void removeRuns(std::span<const std::pair<int, int>> runs);
    void clearRow(int row); // every cell without a value, tag or own style

    // Cells.
    CellValue value(CellRef cell) const;
    // False when the cell's text stays as it was: nothing to show or measure again.
    bool setValue(CellRef cell, const CellValue &value);
    // rows[i] gets values[i], in that order; gives the rows whose text changed, in that order.
    std::vector<int> setColumnValues(int column, std::span<const int> rows,
                                     std::span<const CellValue> values);
    bool hasValue(CellRef cell) const;
    QString text(CellRef cell) const; // the text form: empty, the text, or the culture number
    std::optional<double> number(CellRef cell) const; // as Grid::number
    std::vector<std::optional<double>> columnNumbers(int column) const;
    // number() of the cells of the given rows, 0 where there is none, each row's columns from
    // `right` down to `left`, into out, row after row; several threads share a long list.
    void rowNumbers(std::span<const int> rows, int left, int right, std::span<double> out) const;
    QString tag(CellRef cell) const;
    void setTag(CellRef cell, const QString &tag);
    const CellStyle &ownStyle(CellRef cell) const;
    void setOwnStyle(CellRef cell, const CellStyle &style);
    bool rowHasOwnStyles(int row) const;
    // The stored bytes of a narrow row, nullopt for a wide one: painting and row heights read
    // them without decoding every cell.
    std::optional<QByteArrayView> narrowLine(int row) const;
    // A cell's bytes in a narrow row (empty for a cell without a value), nullopt for a wide row.
    std::optional<QByteArrayView> narrowCell(CellRef cell) const;
    // As linerows::appendFileForm, for the store's columnCount().
    void appendFileForm(int row, QByteArray &out) const;
    // The first column whose present value's text contains the term, -1 for none.
    int findInRow(int row, QStringView term) const;
    std::vector<char> rowsContaining(QStringView term) const;

    // The rows as threads that only read may share them: no cursor, no change. Valid until the
    // store changes. The indexes it takes are its callers' when `skipped` is given: the runs
    // that they no longer count (see GridModel's removal).
    class SharedRows
    {
    public:
        int rowCount() const { return m_count; }
        bool isWide(int row) const;
        std::optional<QByteArrayView> narrowLine(int row) const;
        std::optional<QByteArrayView> narrowCell(CellRef cell) const;
        bool hasOwnStyles(int row) const;

    private:
        friend class RowStore;
        SharedRows(const RowStore &store, std::span<const std::pair<int, int>> skipped);
        const Row &row(int index) const;
        const NarrowNumber *firstNumber(int index) const;
        // The number a cell of a narrow row holds, or the one its piece reads as with `read`.
        std::optional<double> narrowNumber(int index, int column, const auto &read) const;
        int find(int index, const Term &term) const; // the first column that holds the term
        const Row *m_rows;
        const NarrowNumber *m_numbers; // null while no row has one
        std::span<const std::pair<int, int>> m_skipped;
        int m_count;
    };
    SharedRows shared(std::span<const std::pair<int, int>> skipped = {}) const
    {
        return SharedRows(*this, skipped);
    }

private:
    Row &row(int index);
    const Row &row(int index) const;
    // Rows were put into m_rows at `at`: without numbers.
    void rowsStored(size_t at, size_t count);
    // The first number of row `index`; null while no row has one.
    NarrowNumber *firstNumber(int index);
    const NarrowNumber *firstNumber(int index) const;
    NarrowNumber &firstNumberToSet(int index);
    Row makeTextRow(const std::vector<QString> &texts);
    void makeWide(int index);
    static CellValue wideValue(const Row &row, int column);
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
    // look goes on from the cell located last. It holds byte offsets, so settling and a write
    // into that narrow cell keep it; inserting or removing rows or columns, makeWide and
    // clearRow forget it.
    Piece locate(int row, int column) const;
    void forgetCursor() const { m_cursor.row = -1; }
    // A row's line: replaced by a copy of `line`; without the bytes [from, to); with `bytes` in
    // place of a piece. Lines stay where they are until settleLines(), which may copy them all
    // together, so it runs only at the end of a change.
    void setLine(Row &row, QByteArrayView line);
    void cutLine(Row &row, int from, int to);
    void replacePiece(Row &row, Piece piece, QByteArrayView bytes);
    void settleLines();
    // Writes a cell in the row's present form, or makes the row wide for it. False when its
    // text stays as it was. `numberText`, when not empty, is the number's text, written already.
    bool store(CellRef cell, const CellValue &value, QByteArrayView numberText = {});
    enum class Write { Unchanged, Changed, NotNarrow };
    Write storeNarrow(CellRef cell, const CellValue &value, QByteArrayView numberText);
    const CellExtra *extra(CellRef cell) const; // null when the cell has no tag or own style
    CellExtra &extraToSet(CellRef cell);

    int m_columns = 0;
    LineStore m_lines; // declared before the rows that point into it
    std::vector<Row> m_rows;
    // Each row's first number, beside the rows: empty while no row has one.
    std::vector<NarrowNumber> m_numbers;
    // The cell located last. Only the single-thread reads touch it; SharedRows cannot.
    struct Cursor
    {
        int row = -1;
        int column = 0;
        int start = 0;
    };
    mutable Cursor m_cursor;
};

} // namespace toolkit
