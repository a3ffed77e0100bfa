// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/TableGrid.h"

#include "toolkit/Grid.h"
#include "toolkit/SaveFile.h"

#include <algorithm>
#include <iterator>

namespace tables {

using toolkit::CellRef;
using toolkit::Grid;

bool writeTable(const Grid &grid, QIODevice &device)
{
    constexpr qsizetype chunk = 1 << 20;
    QByteArray bytes;
    bytes.reserve(chunk + (chunk >> 2));
    const auto flush = [&] {
        const bool written = toolkit::writeAll(device, bytes);
        bytes.clear(); // keeps the capacity
        return written;
    };
    const int rows = grid.rowCount();
    for (int row = 0; row < rows; ++row) {
        grid.appendFileForm(row, bytes);
        // A first cell that begins with U+FEFF would read as a byte-order mark and be dropped:
        // a mark of its own in front keeps it, as every reader takes one mark away.
        if (row == 0 && bytes.startsWith(utf8ByteOrderMark)) {
            bytes.prepend(utf8ByteOrderMark);
        }
        bytes.append(lineEnd);
        if (bytes.size() >= chunk && !flush()) {
            return false;
        }
    }
    return flush();
}

void appendDecoded(Grid &grid, const DecodedTable &table)
{
    std::vector<Grid::ScannedLine> lines;
    lines.reserve(table.rows.size());
    const char *text = table.utf8.constData();
    for (const RowSpan &row : table.rows) {
        lines.push_back({{text + row.begin, row.length}, row.cells, row.validUtf8});
    }
    grid.appendScannedRows(lines);
}

QString previewText(const Grid &grid)
{
    QString text;
    const int rows = grid.rowCount();
    const int columns = grid.columnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            text += grid.text({row, column});
            text += u'\t';
        }
        text += u'\n';
    }
    return text;
}

QString copyRowText(const Grid &grid, int row)
{
    QString text;
    const int columns = grid.columnCount();
    for (int column = 0; column < columns; ++column) {
        const CellRef cell{row, column};
        text += grid.hasValue(cell) ? grid.text(cell) : QStringLiteral(" ");
        text += u'\t';
    }
    text += u'\n';
    return text;
}

void emptyRows(Grid &grid, const std::vector<int> &rows)
{
    // The row for new entries holds nothing to empty, and writing into it would make it a row.
    std::vector<int> ordinary;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(ordinary),
                 [&](int row) { return !grid.isNewRow(row); });
    const std::vector<toolkit::CellValue> empty(ordinary.size(), QString());
    for (int column = 0; column < grid.columnCount(); ++column) {
        grid.setColumnValues(column, ordinary, empty);
    }
}

void setFirstRowText(Grid &grid, int column, const QString &text)
{
    if (column < 0 || column >= grid.columnCount() || (grid.isNewRow(0) && text.isEmpty())) {
        return;
    }
    grid.setValue({0, column}, text);
}

} // namespace tables
