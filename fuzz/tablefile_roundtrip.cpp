// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A table file through the grid and back: any bytes that open give a grid whose cells are the
// reader's, and saving that grid gives a file that opens as the same grid and saves as the same
// file again, whatever text the cells hold. The open's reader, reading the bytes a piece at a
// time straight into a grid, gives what the plain way (decoded whole, then copied) gives.

#include "tables/TableFile.h"
#include "tables/TableGrid.h"
#include "toolkit/grid/Grid.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray saved(const toolkit::Grid &grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!tables::writeTable(grid, buffer)) {
        std::abort();
    }
    return buffer.data();
}

// Opens bytes into an empty grid; false when the reader refuses them.
bool open(toolkit::Grid &grid, const QByteArray &bytes, tables::DecodedTable &table)
{
    grid.setRowCount(1);
    grid.setColumnCount(0);
    table = tables::decodeTableFile(bytes);
    if (table.ok()) {
        tables::appendDecoded(grid, table);
    }
    return table.ok();
}

QStringList cells(const toolkit::Grid &grid)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            texts << grid.text({row, column});
        }
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static toolkit::Grid first;
    static toolkit::Grid second;
    static toolkit::Grid byPieces;
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tables::DecodedTable table;
    const bool opened = open(first, bytes, table);
    {
        byPieces.setRowCount(1);
        byPieces.setColumnCount(0);
        QByteArray copy(bytes.constData(), bytes.size());
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        const qsizetype piece = 1 + qsizetype(size % 23);
        const tables::TableRead read = tables::readTable(byPieces, device, piece);
        if (read.status != table.status
            || (opened
                && (read.leftOut != table.leftOut || read.firstLeftOut != table.firstLeftOut
                    || cells(byPieces) != cells(first) || saved(byPieces) != saved(first)))) {
            std::abort();
        }
        if (!opened && (read.line != table.line || byPieces.rowCount() != 1)) {
            std::abort();
        }
    }
    if (!opened) {
        return 0;
    }
    // The grid shows what the reader read.
    if (first.rowCount() != qsizetype(table.rows.size()) + 1
        || first.columnCount() != table.columns) {
        std::abort();
    }
    for (qsizetype row = 0; row < qsizetype(table.rows.size()); ++row) {
        const std::vector<QString> read = table.cellTexts(row);
        for (int column = 0; column < first.columnCount(); ++column) {
            const QString expected = column < int(read.size()) ? read[size_t(column)] : QString();
            if (first.text({int(row), column}) != expected) {
                std::abort();
            }
        }
    }

    const QByteArray once = saved(first);
    tables::DecodedTable again;
    if (!open(second, once, again) || cells(second) != cells(first) || saved(second) != once) {
        std::abort();
    }
    return 0;
}
