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
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <vector>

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

// What a screen reader is told, as the accessibility receives it: each event with what the tree
// says of its object at that moment.
struct Heard
{
    QAccessible::Event type;
    QObject *object;
    int child;
    QAccessibleTableModelChangeEvent::ModelChangeType change;
    int firstRow;
    int lastRow;
    QList<int> selectedRows; // of the table told of a selection change
    QString text;            // of the child whose state changed
    bool invisible;
};

std::vector<Heard> &heard()
{
    static std::vector<Heard> events;
    return events;
}

void hear(QAccessibleEvent *event)
{
    Heard h{event->type(), event->object(), event->child(), {}, -1, -1, {}, {}, false};
    if (event->type() == QAccessible::TableModelChanged) {
        const auto *changed = static_cast<QAccessibleTableModelChangeEvent *>(event);
        h.change = changed->modelChangeType();
        h.firstRow = changed->firstRow();
        h.lastRow = changed->lastRow();
    }
    if (QAccessibleInterface *target = event->accessibleInterface()) {
        if (event->type() == QAccessible::SelectionWithin && target->tableInterface()) {
            h.selectedRows = target->tableInterface()->selectedRows();
        }
        if (event->type() == QAccessible::StateChanged) {
            h.text = target->text(QAccessible::Name);
            h.invisible = target->state().invisible;
        }
    }
    heard().push_back(h);
}

// A screen reader listening: events reach the handler only while the platform's bridge is on,
// which needs an accessibility bus (e2e.screen_reader runs this test with one).
class Listening
{
public:
    Listening() { m_previous = QAccessible::installUpdateHandler(hear); }
    ~Listening() { QAccessible::installUpdateHandler(m_previous); }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;
    static bool bridgeOn()
    {
        QDeadlineTimer deadline(qEnvironmentVariableIsSet("ZOREMKA_ACCESSIBILITY_BUS") ? 10'000
                                                                                       : 0);
        while (!QAccessible::isActive() && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        return QAccessible::isActive();
    }

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

// The find's selection and rows hidden and shown again through the menu reach a screen reader
// as a table view tells them: a selection change within the table, the rows' data changed and
// each row header's invisible state.
TEST_F(CalcGridInUseTest, aScreenReaderIsToldWhatTheFindSelectedAndWhichRowsWereHidden)
{
    if (!Listening::bridgeOn()) {
        ASSERT_FALSE(qEnvironmentVariableIsSet("ZOREMKA_ACCESSIBILITY_BUS")) << "no bridge";
        GTEST_SKIP() << "no accessibility bus: e2e.screen_reader runs this test";
    }
    fill({{u"молоко"_s}, {u"хлеб"_s}, {u"молоко 2"_s}, {u"сыр"_s}});
    const Listening listening;
    heard().clear();
    QObject *view = grid().view();
    const int headers = grid().columnCount() + 1; // a row's header, then its cells

    setBox("textBox3", u"молоко"_s);
    press("button8");
    const auto selection = std::find_if(heard().begin(), heard().end(), [&](const Heard &h) {
        return h.type == QAccessible::SelectionWithin && h.object == view;
    });
    ASSERT_NE(selection, heard().end()) << "the find's selection is told";
    EXPECT_EQ(selection->selectedRows, (QList<int>{0, 2}));

    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "shown");
        heard().clear();
        click(hide ? "скрытьРядToolStripMenuItem" : "показатьВсюТаблицуToolStripMenuItem");
        const auto changed = std::find_if(heard().begin(), heard().end(), [&](const Heard &h) {
            return h.type == QAccessible::TableModelChanged && h.object == view
                && h.change == QAccessibleTableModelChangeEvent::DataChanged;
        });
        ASSERT_NE(changed, heard().end());
        EXPECT_EQ(changed->firstRow, 0);
        EXPECT_EQ(changed->lastRow, 2);
        std::vector<std::pair<QString, bool>> states;
        for (const Heard &h : heard()) {
            if (h.type == QAccessible::StateChanged && h.object == view) {
                EXPECT_EQ(h.child % headers, 0) << "a row header";
                states.emplace_back(h.text, h.invisible);
            }
        }
        std::sort(states.begin(), states.end());
        EXPECT_EQ(states, (std::vector<std::pair<QString, bool>>{{u"1"_s, hide}, {u"3"_s, hide}}));
    }
}

// Ctrl+A on a long table: the screen reader hears how many cells are selected and gets the first
// of them, not an interface for each of them.
TEST_F(CalcGridInUseTest, aScreenReaderGetsTheFirstSelectedCellsOfALongTable)
{
    std::vector<std::vector<QString>> rows(20'000, {u"молоко"_s, u"1,5"_s});
    fill(rows);
    grid().view()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QAccessibleInterface *table
        = testing_support::tableIn(QAccessible::queryAccessibleInterface(window.get()));
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface *cells = table->tableInterface();
    const int count = grid().selectedCellCount();
    EXPECT_GE(count, 20'000 * grid().columnCount());
    EXPECT_EQ(cells->selectedCellCount(), count);
    const QList<QAccessibleInterface *> listed = cells->selectedCells();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_LE(listed.size(), 1000);
    const std::vector<CellRef> first = grid().selectedCells(size_t(listed.size()));
    for (qsizetype i = 0; i < listed.size(); ++i) {
        QAccessibleTableCellInterface *cell = listed[i]->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->rowIndex(), first[size_t(i)].row) << i;
        EXPECT_EQ(cell->columnIndex(), first[size_t(i)].column) << i;
        EXPECT_TRUE(listed[i]->state().selected) << i;
    }
}

} // namespace
