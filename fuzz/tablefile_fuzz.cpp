// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The table-file reader takes any bytes: it must never crash, hang or hand out a row that points
// outside its text, and its cells, cut before they are decoded, must be what decoding the row
// first and cutting it at its tabs gives, without line ends; a row it calls valid UTF-8 is.

#include "tables/TableFile.h"

#include <QStringDecoder>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const tables::DecodedTable table = tables::decodeTableFile(bytes);
    for (qsizetype i = 0; i < qsizetype(table.rows.size()); ++i) {
        const tables::RowSpan &row = table.rows[size_t(i)];
        if (row.begin < 0 || row.length < 0 || row.begin + row.length > table.utf8.size()
            || row.cells < 1 || row.cells > table.columns || row.cells > tables::maximumColumns) {
            std::abort();
        }
        // A row the reader vouches for is stored without being checked again.
        if (row.validUtf8
            && !QByteArrayView(table.utf8).sliced(row.begin, row.length).isValidUtf8()) {
            std::abort();
        }
        const std::vector<QString> cells = table.cellTexts(i);
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::ConvertInitialBom
                                   | QStringConverter::Flag::Stateless);
        const QStringList decodedFirst
            = QString(decoder.decode(QByteArrayView(table.utf8).sliced(row.begin, row.length)))
                  .split(u'\t');
        if (int(cells.size()) != row.cells
            || QStringList(cells.begin(), cells.end()) != decodedFirst) {
            std::abort();
        }
        for (const QString &cell : cells) {
            if (cell.contains(u'\t') || cell.contains(u'\r') || cell.contains(u'\n')) {
                std::abort();
            }
        }
    }
    return 0;
}
