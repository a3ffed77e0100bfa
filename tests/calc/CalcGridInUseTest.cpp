// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window's grid as a person uses it: merging cells picked with the mouse, the row
// for new entries among them; Ctrl+End pressed in a long table; the row numbers of a long table;
// the rows a find selected and the hidden rows, as a screen reader finds them in the window.

#include "tests/calc/CalcTestWindow.h"
#include "tests/support/Accessibility.h"
#include "tests/support/Keys.h"
#include "toolkit/Fonts.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using toolkit::CellRef;
using toolkit::CellValue;

namespace {

class CalcGridInUseTest : public CalcTest
{
public:
    QPoint centre(CellRef cell) const
    {
        QTableView *view = grid().view();
        return view->visualRect(view->model()->index(cell.row, cell.column)).center();
    }
    void clickCell(CellRef cell, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(grid().view()->viewport(), Qt::LeftButton, modifiers, centre(cell));
    }
    void dragCells(CellRef from, CellRef to) const
    {
        QWidget *cells = grid().view()->viewport();
        QTest::mousePress(cells, Qt::LeftButton, {}, centre(from));
        QTest::mouseMove(cells, centre(to));
        QTest::mouseRelease(cells, Qt::LeftButton, {}, centre(to));
    }
};

// A filled cell and a cell of the row for new entries, picked either way round, or a block that
// reaches into that row: the merge gathers the text, says nothing, and loses nothing.
TEST_F(CalcGridInUseTest, mergeReachingIntoTheRowForNewEntriesKeepsEveryText)
{
    struct Case
    {
        const char *name;
        std::function<void(CalcGridInUseTest &)> pick;
        CellRef holder;   // where the gathered text stands
        QString gathered; // what it reads
        int rowsAfter;    // rows in the grid afterwards, the row for new entries included
    };
    const Case cases[] = {
        {"filled cell first",
         [](CalcGridInUseTest &t) {
             t.clickCell({1, 0});
             t.clickCell({2, 0}, Qt::ControlModifier);
         },
         {1, 0},
         u"b "_s,
         3},
        {"row for new entries first",
         [](CalcGridInUseTest &t) {
             t.clickCell({2, 1});
             t.clickCell({1, 1}, Qt::ControlModifier);
         },
         {2, 1},
         u" y"_s,
         4},
        {"block dragged into it",
         [](CalcGridInUseTest &t) {
             t.dragCells({1, 0}, {2, 1});
         },
         {1, 0},
         u"b y  "_s,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid().clearRows();
        fill({{u"a"_s, u"x"_s}, {u"b"_s, u"y"_s}});
        ASSERT_EQ(grid().rowCount(), 3);
        c.pick(*this);
        ASSERT_FALSE(grid().selectedCells().empty());

        click("объединитToolStripMenuItem");

        EXPECT_EQ(t.dialogs.messages(), QStringList()) << "no box at all";
        EXPECT_EQ(grid().text(c.holder), c.gathered);
        EXPECT_EQ(grid().rowCount(), c.rowsAfter);
        EXPECT_EQ(grid().text({0, 0}), u"a"_s);
        EXPECT_EQ(grid().text({0, 1}), u"x"_s);
        EXPECT_FALSE(grid().hasValue({grid().newRowIndex(), 0}));
        EXPECT_FALSE(grid().hasValue({grid().newRowIndex(), 1}));
        t.dialogs.clearTranscript();
    }
}

// Ctrl+End in a long table whose last rows wrap: the current cell lands on the last row and is
// shown in the view, the first time and every time.
TEST_F(CalcGridInUseTest, ctrlEndShowsTheCurrentCellAtTheEndOfALongTable)
{
    std::vector<std::vector<QString>> rows(10000, std::vector<QString>{u"1"_s});
    for (size_t i = rows.size() - 12; i < rows.size(); ++i) {
        rows[i] = {u"слово слово слово слово слово слово слово слово слово слово слово"_s,
                   u"ещё одно длинное примечание, которое в узкой колонке займёт строки"_s};
    }
    grid().appendTextRows(std::move(rows));
    QTableView *view = grid().view();
    view->setFocus();
    QApplication::processEvents();
    grid().setCurrentCell(CellRef{0, 0});
    QApplication::processEvents();

    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        testing_support::pressKey(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        view->viewport()->repaint(); // rows are measured as they are painted
        QApplication::processEvents();

        const std::optional<CellRef> current = grid().currentCell();
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(current->row, grid().newRowIndex());
        const QRect cell = view->visualRect(view->model()->index(current->row, current->column));
        EXPECT_GE(cell.top(), 0);
        EXPECT_LE(cell.bottom(), view->viewport()->height())
            << "the current cell is below the view";
        // The rows before it are shown whole down to it.
        const QRect above = view->visualRect(view->model()->index(current->row - 1, 0));
        EXPECT_GE(above.top(), 0);
    }
}

// The row header shows every digit of the row numbers in a long table.
TEST_F(CalcGridInUseTest, rowHeaderShowsFiveAndSixDigitNumbersWhole)
{
    // The header font the window asks for, as the program's font mapping resolves it.
    const QFontMetrics header(toolkit::makeFont(u"Microsoft Sans Serif"_s, 13.77391, true));
    const int setWidth = grid().view()->verticalHeader()->width();
    for (const int rows : {99, 10000, 100000}) {
        SCOPED_TRACE(rows);
        grid().clearRows();
        grid().appendTextRows(std::vector<std::vector<QString>>(size_t(rows), {u"1"_s}));
        QApplication::processEvents();
        const QString last = QString::number(grid().rowCount());
        const int shown = grid().view()->verticalHeader()->width();
        // A cell's text has 3 pixels on either side and a grid line.
        EXPECT_GE(shown - 7, header.horizontalAdvance(last)) << last.toStdString();
        EXPECT_GE(shown, setWidth) << "never narrower than the window set it";
    }
}

TEST_F(CalcGridInUseTest, aScreenReaderHearsWhichRowsTheFindSelectedAndWhichAreHidden)
{
    fill({{u"молоко"_s}, {u"хлеб"_s}, {u"молоко 2"_s}, {u"сыр"_s}});
    // The second row hidden through the menu, as a person hides it.
    grid().setRowSelected(1, true);
    click("скрытьРядToolStripMenuItem");
    setBox("textBox3", u"молоко"_s);
    press("button8");
    QApplication::processEvents();

    QAccessibleInterface *table
        = testing_support::tableIn(QAccessible::queryAccessibleInterface(window.get()));
    ASSERT_NE(table, nullptr) << "the grid is in the window's tree";
    QAccessibleTableInterface *cells = table->tableInterface();
    EXPECT_EQ(cells->rowCount(), 5);
    EXPECT_EQ(cells->selectedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(cells->selectedRowCount(), 2);
    for (int row = 0; row < cells->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const bool found = row == 0 || row == 2;
        const bool hidden = row == 1;
        EXPECT_EQ(cells->isRowSelected(row), found);
        QAccessibleInterface *cell = cells->cellAt(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->state().selected, found);
        EXPECT_EQ(cell->state().invisible, hidden);
        EXPECT_EQ(cell->state().offscreen, hidden);
        // The row's number, where a screen reader reads which row it is on.
        const QList<QAccessibleInterface *> header = cell->tableCellInterface()->rowHeaderCells();
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header.front()->text(QAccessible::Name), QString::number(row + 1));
        EXPECT_EQ(header.front()->state().selected, found);
        EXPECT_EQ(header.front()->state().invisible, hidden);
    }
    EXPECT_EQ(cells->cellAt(2, 0)->text(QAccessible::Name), u"молоко 2"_s);

    // The tree follows the table: a row deleted, the rows below move up.
    grid().removeRow(0);
    QApplication::processEvents();
    EXPECT_EQ(cells->rowCount(), 4);
    EXPECT_TRUE(cells->cellAt(0, 0)->state().invisible); // the hidden row is now the first
    EXPECT_EQ(cells->selectedRows(), (QList<int>{1}));
}

} // namespace
