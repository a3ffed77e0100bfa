// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The sizes that follow the cells: the width of each column sized to its cells (kept as its
// widest cell and that cell's row, so that a change refits only when the widest got narrower),
// the row heights when rows grow to show wrapped text, and the row header's width for the
// numbers. Heights are measured lazily: a changed row is marked stale in the model and
// measured when it comes into view or its height is asked for; measuring every cell of a
// large table on load took most of the open time. Walks over a long table are shared out to
// several threads that only read: the workers are static functions that get the rows as a
// RowStore::SharedRows (no cursor, nothing to change) and the advance tables.
//
// It is told what changed explicitly: rows inserted or removed, cells changed (the model's
// dataChanged), a column written by Grid::setColumnValues (columnWrite() before the write,
// measureStored() while the model stores, columnWritten() after), a column resized, the styles
// or the columns changed. The sizes it sets are the headers' sections and the widths of the
// columns sized to their cells in the model.

#include "toolkit/grid/GridTypes.h"
#include "toolkit/grid/RowStore.h"
#include "toolkit/grid/TextMetrics.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class QHeaderView;
class QTableView;

namespace toolkit {

class GridModel;
class GridStyles;

class GridSizer
{
public:
    GridSizer(GridModel &model, const GridStyles &styles, QTableView &view,
              QHeaderView &columnHeader, QHeaderView &rowHeader, int templateHeight);

    // Row heights follow wrapped text (off: every row the template height).
    bool autoRowHeights() const { return m_autoRowHeights; }
    void setAutoRowHeights(bool on);
    // The least row header width; 0: sized to the numbers.
    void setLeastRowHeaderWidth(int width);
    void updateRowHeaderWidth();

    // What changed.
    void columnsChanged(); // columns added, removed or set
    void stylesChanged();  // a style layer, the font or the palette
    void columnResized(int column, int size);
    void rowsInserted(int first, int last);
    void rowsRemoved(); // after a whole removal, however many runs it took
    void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

    // A cell's width for a column sized to its cells (0 when it is empty), and whether its text
    // stays on one line.
    struct CellFit
    {
        int width;
        bool oneLine;
    };
    // A write of many cells of one column (Grid::setColumnValues). Made before the write: by
    // row, whether its cell there was one line, so that the rows whose new cell is one line too
    // keep their height and only the others are measured again (`kept` empty when heights do
    // not follow the text). Filled while the model stores: the rows whose text changed and
    // their new cells' fits, measured while each row was at hand.
    struct ColumnWrite
    {
        int column = -1;
        std::vector<char> kept;
        std::vector<int> changed;  // ascending
        std::vector<CellFit> fits; // by row
    };
    ColumnWrite columnWrite(int column, std::span<const int> rows) const;
    // What the model calls with the rows it stored (see GridModel::setColumnValues); empty when
    // nothing of the write needs measuring.
    std::function<void(std::span<const int>)> measureStored(ColumnWrite &write) const;
    // After the write, in place of cellsChanged() for its rows.
    void columnWritten(const ColumnWrite &write);

    // Heights. Marks the rows stale and measures those in view.
    void updateRowHeights(int first, int last);
    void updateRowHeights(const std::vector<int> &rows);
    // Measures the stale rows among these now (the others keep their height).
    void ensureRowHeights(int first, int last);
    void ensureVisibleRowHeights(); // the rows in the viewport and a screen below

private:
    // A column's plain cell styles (even and odd rows), for the rows without own styles.
    struct HeightColumn
    {
        std::array<EffectiveStyle, 2> style;
        std::array<const textmetrics::FontWidths *, 2> widths;
        int available = 0; // the text's width
        int dividerWidth = 0;
        int limit = 0; // oneLineLimit(available)
        // Cells of at most this many bytes fit whatever their characters (up to U+04FF).
        std::array<int, 2> shortBytes{};
        // The characters of a text that are measured: no more show in a cell as tall as the
        // viewport (see shownLimit), so a longer text is not laid out whole for its height.
        std::array<qsizetype, 2> measured{};
        // The heights of the texts laid out during one pass: tables repeat their texts. The
        // stored bytes of narrow rows are keys as they are (they stay put during the pass).
        mutable std::array<QHash<QString, int>, 2> laidOut;
        mutable std::array<std::unordered_map<std::string_view, int>, 2> laidOutBytes;
        int plainHeight(size_t parity, std::string_view utf8) const;
        int plainHeight(size_t parity, const QString &text) const;
    };
    std::vector<HeightColumn> plainColumns() const;

    // Columns sized to their cells: the widest cell's width and row, per column.
    struct AutoWidth
    {
        int widest = 0;
        int row = -1;
    };
    CellFit cellFit(int row, int column, const std::vector<HeightColumn> &plain) const;
    // The same for a cell of a narrow row without own styles whose characters are all in the
    // advance table, nullopt for any other; it only reads, so several threads may measure.
    static std::optional<CellFit> plainCellFit(const RowStore::SharedRows &rows, int row,
                                               int column, const std::vector<HeightColumn> &plain);
    static CellFit fitOfAdvances(int sum, int row, const HeightColumn &column);
    void measureRows(int first, int last, const std::vector<int> &columns); // ascending
    // The widest sums of advances of the rows [first, last] in the sized `columns`; the rows it
    // cannot measure go to `others`. Several threads share a long table.
    static void widestInTable(const RowStore::SharedRows &rows, int first, int last,
                              const std::vector<int> &columns,
                              const std::vector<HeightColumn> &plain,
                              std::vector<AutoWidth> &widest, std::vector<int> &others);
    bool fitColumns(int first, int last); // grows only; true when a width changed
    bool refitColumns(const std::vector<int> &columns);
    bool applyAutoWidth(int column);
    std::vector<int> autoSizedColumns() const;
    // The widths of the sized columns among the changed ones after their cells changed, and
    // the heights of the rows measured again: every row when a width changed, else `rows`.
    void widthsChanged(const std::vector<int> &sized, const std::vector<AutoWidth> &inRange,
                       const std::vector<char> &widestNarrower, bool everyRow,
                       const std::function<void()> &updateHeights);

    void measureRowHeights(const std::vector<int> &rows);
    int computeRowHeight(int row, const std::vector<HeightColumn> &columns) const;

    GridModel &m_model;
    const GridStyles &m_styles;
    QTableView &m_view;
    QHeaderView &m_columnHeader;
    QHeaderView &m_rowHeader;
    const int m_templateHeight;
    bool m_autoRowHeights = false;
    int m_leastRowHeaderWidth = 0;
    std::vector<AutoWidth> m_autoWidths;
};

} // namespace toolkit
