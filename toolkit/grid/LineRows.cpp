// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/LineRows.h"

#include "toolkit/grid/Grid.h"
#include "toolkit/grid/GridModel.h"

namespace toolkit::linerows {

// Passes rows as UTF-8 lines between table-file code and the grid's model, which does the work.
// FileRows starts a reading when constructed, add() names lines in its text block, and commit()
// hands them over as rows.
void appendUtf8Rows(Grid &grid, std::span<const QByteArrayView> lines, Utf8 bytes)
{
    grid.model()->appendUtf8Rows(lines, bytes);
}

void appendScannedRows(Grid &grid, std::span<const ScannedLine> lines)
{
    grid.model()->appendScannedRows(lines);
}

struct FileRows::Private
{
    GridModel &model;
    GridModel::ReadingHandle reading;
};

FileRows::FileRows(Grid &grid, qsizetype size, qsizetype rows)
    : d(new Private{*grid.model(), grid.model()->startReading(size, rows)})
{ }

// Defined here, where Private is a complete type, as unique_ptr needs to delete it.
FileRows::~FileRows() = default;

char *FileRows::text() const
{
    return GridModel::readingText(*d->reading);
}

void FileRows::add(qsizetype begin, qint32 length, int pieces, bool validUtf8)
{
    d->model.readRow(*d->reading, begin, length, pieces, validUtf8);
}

void FileRows::commit()
{
    d->model.commitReading(*d->reading);
}

void appendFileForm(const Grid &grid, int row, QByteArray &out)
{
    grid.model()->appendFileForm(row, out);
}

} // namespace toolkit::linerows
