// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The open's reader, which reads a file a piece at a time straight into the grid, against the
// plain way (the whole file decoded, then copied into the grid): the same rows, cells, columns,
// left-out lines and verdicts, and the same file when saved again, for the files an office suite
// wrote, for every way a line can end and a piece can be cut, and for random bytes.

#include "tables/TableFile.h"
#include "tables/TableGrid.h"
#include "toolkit/grid/Grid.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tables::DecodedTable;

namespace {

// What a grid shows and saves after an open, with the reader's verdict.
struct Opened
{
    DecodedTable::Status status = DecodedTable::Status::Ok;
    qsizetype leftOut = 0;
    qsizetype firstLeftOut = 0;
    qsizetype line = 0;
    int rows = 0;
    int columns = 0;
    QStringList cells{};
    QByteArray saved{};

    friend bool operator==(const Opened &, const Opened &) = default;
};

std::ostream &operator<<(std::ostream &out, const Opened &opened)
{
    return out << "status " << int(opened.status) << ", left out " << opened.leftOut
               << " from line " << opened.firstLeftOut << ", line " << opened.line << ", "
               << opened.rows << " x " << opened.columns << ": "
               << opened.cells.join(u'|').toStdString() << " saved as "
               << opened.saved.toHex(' ').toStdString();
}

// A grid that holds a row already, as a table the person opens another file into.
void prepare(toolkit::Grid &grid)
{
    grid.setColumnCount(2);
    grid.appendRow({u"было"_s, 1.5});
}

Opened shown(const toolkit::Grid &grid, Opened opened)
{
    opened.rows = grid.rowCount();
    opened.columns = grid.columnCount();
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            opened.cells << (grid.hasValue({row, column}) ? grid.text({row, column}) : u"∅"_s);
        }
    }
    QBuffer out(&opened.saved);
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tables::writeTable(grid, out));
    return opened;
}

Opened openedPlainly(const QByteArray &bytes)
{
    toolkit::Grid grid;
    prepare(grid);
    const DecodedTable table = tables::decodeTableFile(bytes);
    if (table.ok()) {
        tables::appendDecoded(grid, table);
    }
    return shown(grid,
                 {table.status, table.leftOut, table.firstLeftOut, table.ok() ? 0 : table.line});
}

Opened openedByPieces(const QByteArray &bytes, qsizetype piece)
{
    toolkit::Grid grid;
    prepare(grid);
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    const tables::TableRead read = tables::readTable(grid, device, piece);
    EXPECT_FALSE(read.readFailed);
    const bool ok = read.status == DecodedTable::Status::Ok;
    return shown(grid, {read.status, read.leftOut, read.firstLeftOut, ok ? 0 : read.line});
}

void expectSameOpen(const QByteArray &bytes, const std::string &name)
{
    const Opened plain = openedPlainly(bytes);
    for (const qsizetype piece : {1, 2, 3, 5, 7, 16, 64, 1 << 20}) {
        EXPECT_EQ(openedByPieces(bytes, piece), plain) << name << ", pieces of " << piece;
    }
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

TEST(TableRead, FilesAnOfficeSuiteWroteOpenAsThePlainWayOpensThem)
{
    const QDir files(QStringLiteral(ZOREMKA_SOURCE_DIR "/tests/budget/files"));
    const QStringList names = files.entryList({u"*.txt"_s});
    ASSERT_GE(names.size(), 3);
    for (const QString &name : names) {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        expectSameOpen(file.readAll(), name.toStdString());
    }
}

TEST(TableRead, EveryLineEndMarkAndEncodingOpensAsThePlainWayOpensIt)
{
    const QByteArray row = "19.12.2024\tхлеб\t45,5\t2\t91\t\t1000\t"_ba;
    const QString text = u"Ёлка\tщётка\t1\t2\t3\t4\t5\t\r\nещё\t\t\t\t\t\t\t\r\n"_s;
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"only a mark", "\xEF\xBB\xBF"_ba},
        {"one byte", "a"_ba},
        {"CR LF", row + "\r\n" + row + "\r\n"},
        {"LF", row + "\n" + row + "\n"},
        {"CR", row + "\r" + row + "\r"},
        {"mixed and empty lines", row + "\r\n\r\r\n\n" + row + "\n\r" + row},
        {"no line end at the end", row + "\r\n" + "a\tb\tc\td\te\tf\tg"},
        {"no closing tab", "a\tb\tc\td\te\tf\tg\r\nh\ti\tj\tk\tl\tm\tn\r\n"_ba},
        {"the writer's own, with the row for new entries", row + "\r\n\t\t\t\t\t\t\t\r\n"},
        {"the row for new entries without a line end", row + "\r\n\t\t\t\t\t\t\t"},
        {"tabs only in the middle", row + "\r\n\t\t\t\t\t\t\t\r\n" + row + "\r\n"},
        {"a first cell beginning with U+FEFF",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\tb\tc\td\te\tf\tg\t\r\n"_ba},
        {"invalid UTF-8 after a mark",
         QByteArray("\xEF\xBB\xBF\xC3\x28\t\xFF\tok\ta\0b\t\t\t\t\r\n", 20) + row + "\r\n"},
        {"Windows-1251",
         "\xA8\xEB\xEA\xE0\t\xEF\xEB\xE0\xF2\xE0\t\t\t\t\t\r\nx\t\t\t\t\t\t\t\r\n"_ba},
        {"Windows-1251 after many UTF-8 rows", row.repeated(300) + "\xA8\t\t\t\t\t\t\r\n"},
        {"UTF-16 LE", utf16(text, QStringConverter::Utf16LE)},
        {"UTF-16 BE", utf16(text, QStringConverter::Utf16BE)},
        {"UTF-32 LE", utf16(text, QStringConverter::Utf32LE)},
        {"three-byte characters", "€ 5\t№\t—\t𝄞\t\t\t\t\r\n"_ba},
        {"left out lines", "a\tb\r\n"_ba + row + "\r\nc\td\te\r\n\t\t\r\n"},
        // A CR LF cut between two pieces is one line end: the line numbers after it stay.
        {"a line left out after many", (row + "\r\n").repeated(40) + "a\tb\r\n" + row},
        {"a line longer than many pieces",
         QByteArray(5000, 'x') + "\t\t\t\t\t\t\t\r\n" + row + "\r\n"},
        {"too many cells", row + "\r\n" + QByteArray(tables::maximumColumns + 1, '\t') + "x\r\n"},
    };
    for (const auto &c : cases) {
        expectSameOpen(c.bytes, c.name);
    }
}

TEST(TableRead, RandomBytesOpenAsThePlainWayOpensThem)
{
    QRandomGenerator random(20261220);
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes(int(random.bounded(2048)), Qt::Uninitialized);
        const bool ascii = round % 2 == 0; // half of them UTF-8, the others mostly not
        for (char &byte : bytes) {
            const quint32 pick = random.bounded(10);
            byte = pick == 0 ? '\t'
                : pick == 1  ? '\n'
                : pick == 2  ? '\r'
                             : char(ascii ? 32 + random.bounded(95) : random.bounded(256));
        }
        if (round % 3 == 0) {
            bytes.prepend("\xEF\xBB\xBF");
        }
        const Opened plain = openedPlainly(bytes);
        for (const qsizetype piece : {1, 7, 100, 1 << 20}) {
            ASSERT_EQ(openedByPieces(bytes, piece), plain)
                << bytes.toHex().constData() << ", pieces of " << piece;
        }
    }
}
