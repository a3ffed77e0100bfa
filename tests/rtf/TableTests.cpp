// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Tables, paragraph spacing, tab stops and raised text as an office suite writes them: read into
// the document's own tables and formats, and written back so that a reopened file keeps them.
// The fixture was saved by LibreOffice from a small hand-made file.

#include "RtfTestSupport.h"

#include <QFile>
#include <QTextCursor>
#include <QTextTable>

namespace {

using rtf_test::fixture;
using rtf_test::formatAt;
using rtf_test::readDocument;

QByteArray libreOfficeTable()
{
    QFile file(QStringLiteral(ZOREMKA_SOURCE_DIR "/tests/rtf/fixtures/libreoffice-table.rtf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

QList<QTextTable *> tablesOf(const QTextDocument &document)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            tables.append(table);
        }
    }
    return tables;
}

// The paragraphs of a cell, joined by '\n'.
QString cellText(const QTextTable &table, int row, int column)
{
    const QTextTableCell cell = table.cellAt(row, column);
    QStringList paragraphs;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        paragraphs.append(it.currentBlock().text());
    }
    return paragraphs.join(QLatin1Char('\n'));
}

QTextBlock blockWith(const QTextDocument &document, const QString &text)
{
    return document.find(text).block();
}

// What the fixture holds, checked on the document read from it and on the one read back from
// the editor's own RTF.
void expectFixtureContent(const QTextDocument &document)
{
    const QList<QTextTable *> tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 1);
    const QTextTable &table = *tables.constFirst();
    ASSERT_EQ(table.rows(), 2);
    ASSERT_EQ(table.columns(), 3);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("A1"));
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("B1 first\nB1 second"));
    EXPECT_EQ(cellText(table, 0, 2), QStringLiteral("C1"));
    // The second row's first cell ends where the first row's second one does.
    EXPECT_EQ(table.cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(cellText(table, 1, 0), QStringLiteral("A2 wide"));
    EXPECT_EQ(cellText(table, 1, 2), QStringLiteral("C2"));
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_NEAR(widths[1].rawValue(), 200, 1); // 3000 twips

    // The text after the table is outside it, and nothing but the table's own paragraphs is in.
    EXPECT_FALSE(
        QTextCursor(blockWith(document, QStringLiteral("Before the table"))).currentTable());
    EXPECT_FALSE(QTextCursor(blockWith(document, QStringLiteral("left"))).currentTable());

    const QTextBlockFormat spaced
        = blockWith(document, QStringLiteral("Before the table")).blockFormat();
    EXPECT_NEAR(spaced.topMargin(), 16, 0.01); // 240 twips
    EXPECT_NEAR(spaced.bottomMargin(), 8, 0.01);
    const QList<QTextOption::Tab> tabs
        = blockWith(document, QStringLiteral("left")).blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_NEAR(tabs[0].position, 96, 0.01);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_NEAR(tabs[1].position, 384, 0.01);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);

    const QTextCharFormat up = formatAt(document, QStringLiteral("up"));
    EXPECT_EQ(up.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(document, QStringLiteral("down")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(document, QStringLiteral("O x")).verticalAlignment(),
              QTextCharFormat::AlignNormal);
}

TEST(RtfTables, LibreOfficeTableReadAsATable)
{
    const auto document = readDocument(libreOfficeTable());
    expectFixtureContent(*document);
}

TEST(RtfTables, OpenAndSaveKeepsTheTable)
{
    const auto document = readDocument(libreOfficeTable());
    const QByteArray written = rtf::write(*document);
    for (const char *word : {"\\trowd", "\\cellx", "\\intbl", "\\cell", "\\row", "\\sb240",
                             "\\sa120", "\\tqr\\tx5760", "\\super", "\\sub"}) {
        EXPECT_TRUE(written.contains(word)) << word;
    }
    const auto again = readDocument(written);
    expectFixtureContent(*again);
    // Saving again writes the same file: no paragraph appears around the table each time.
    EXPECT_EQ(rtf::write(*again), written);
}

TEST(RtfTables, MergedAndRaggedRows)
{
    // Word 97 merges down with \clvmgf / \clvmrg; a row may also have fewer cells than the others.
    const auto document = readDocument(
        fixture(R"({\rtf1 \trowd\clvmgf\cellx1000\cellx2000 \intbl слева\cell верх\cell\row)"
                R"(\trowd\clvmrg\cellx1000\cellx2000 \intbl\cell низ\cell\row)"
                R"(\trowd\cellx1000 \intbl один\cell\row после})"));
    const QList<QTextTable *> tables = tablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    const QTextTable &table = *tables.constFirst();
    ASSERT_EQ(table.rows(), 3);
    ASSERT_EQ(table.columns(), 2);
    EXPECT_EQ(table.cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(cellText(table, 0, 0), QStringLiteral("слева"));
    EXPECT_EQ(cellText(table, 1, 1), QStringLiteral("низ"));
    EXPECT_EQ(cellText(table, 2, 0), QStringLiteral("один"));
    EXPECT_EQ(document->lastBlock().text(), QStringLiteral("после"));

    const auto again = readDocument(rtf::write(*document));
    const QList<QTextTable *> tablesAgain = tablesOf(*again);
    ASSERT_EQ(tablesAgain.size(), 1);
    EXPECT_EQ(tablesAgain.constFirst()->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(cellText(*tablesAgain.constFirst(), 1, 1), QStringLiteral("низ"));
}

TEST(RtfTables, TableInsideACellKeepsItsTextAndTheOuterRow)
{
    // Some producers put the inner row's text inside its definition; the inner definition
    // must not replace the outer row's.
    const auto document = readDocument(
        fixture(R"({\rtf1 \trowd\cellx2000\cellx4000 \intbl\itap2{\*\nesttableprops\trowd\cellx500)"
                R"( \itap2 внутри\nestcell\nestrow}\itap1 \cell снаружи\cell\row})"));
    const QList<QTextTable *> tables = tablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    const QTextTable &table = *tables.constFirst();
    ASSERT_EQ(table.columns(), 2);
    EXPECT_TRUE(cellText(table, 0, 0).startsWith(QStringLiteral("внутри")));
    EXPECT_EQ(cellText(table, 0, 1), QStringLiteral("снаружи"));
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[0].rawValue(), 2000.0 / 15, 0.5);
}

TEST(RtfTables, UnfinishedRowIsReadAsParagraphs)
{
    // Cells that no row mark closes are no table: their text stays, as paragraphs.
    const auto document = readDocument(fixture(R"({\rtf1 до\par\intbl a\cell b\cell})"));
    EXPECT_TRUE(tablesOf(*document).isEmpty());
    EXPECT_EQ(rtf_test::textOf(*document), QStringLiteral("до\na\nb"));
}

} // namespace
