// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A cell too long to edit in place (a file's line of many megabytes): F2 or typing on it says so
// instead of opening an editor that would take minutes, and cells of ordinary length still edit.
// The keys go to the focused widget, as a person's do.

#include "tests/budget/BudgetTestWindow.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"

#include <QTableView>

using namespace Qt::StringLiterals;

TEST_F(BudgetTest, aCellTooLongToEditSaysSoInsteadOfOpeningAnEditor)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    const QString huge(toolkit::Grid::maxEditableLength + 1, u'ж'); // twice as many bytes
    const QString justShort(toolkit::Grid::maxEditableLength / 2 - 1, u'ж');
    fill({{u"19.12.2024"_s, huge, justShort}});
    // A wide row too: its text is kept as a text, not as bytes.
    grid().appendRow({u"20.12.2024"_s, QString(toolkit::Grid::maxEditableLength + 1, u'x'),
                      toolkit::CellValue()});
    const QString message
        = u"Текст этой ячейки слишком длинный (больше 1 МБ), чтобы править его в таблице."_s;
    for (const int row : {0, 1}) {
        grid().view()->setFocus(Qt::OtherFocusReason);
        grid().setCurrentCell(toolkit::CellRef{row, 1});
        testing_support::pressKey(QApplication::focusWidget(), Qt::Key_F2);
        EXPECT_FALSE(grid().isEditing()) << row;
        testing_support::typeText(QApplication::focusWidget(), u"а"_s);
        EXPECT_FALSE(grid().isEditing()) << row;
    }
    EXPECT_EQ(t.dialogs.plainMessages(), QStringList(4, message));
    EXPECT_EQ(grid().text({0, 1}), huge);

    // A long cell under the limit edits as any other.
    grid().setCurrentCell(toolkit::CellRef{0, 2});
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(grid().isEditing());
    EXPECT_EQ(t.dialogs.plainMessages().size(), 4);
}

// Keys in another cell repaint the table: a cell of megabytes paints only the part a viewport
// can show, so that no key press lays out (or decodes) all of it.
TEST_F(BudgetTest, keysInAnotherCellPaintOnlyThePartOfAHugeCellThatShows)
{
    ASSERT_TRUE(testing_support::showActive(window.get()));
    const QString huge = u"начало "_s + QString(4'000'000, u'ж');
    fill({{u"19.12.2024"_s, huge, u"1"_s}, {u"20.12.2024"_s, u"хлеб"_s, u"2"_s}});
    qsizetype paintedHuge = 0;
    qsizetype longestPainted = 0;
    bool shownFromItsStart = true;
    grid().onCellPainting = [&](toolkit::CellPaintingArgs &args) {
        if (args.row == 0 && args.column == 1) {
            ++paintedHuge;
            longestPainted = std::max(longestPainted, args.text.size());
            shownFromItsStart
                = shownFromItsStart && !args.text.isEmpty() && huge.startsWith(args.text);
        }
    };
    grid().view()->setFocus(Qt::OtherFocusReason);
    grid().setCurrentCell(toolkit::CellRef{1, 1});
    const auto repaint = [&] {
        QApplication::processEvents();
        grid().view()->viewport()->repaint();
    };
    testing_support::typeText(QApplication::focusWidget(), u"а"_s);
    repaint();
    testing_support::pressKey(QApplication::focusWidget(), Qt::Key_Return);
    repaint();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
        testing_support::pressKey(QApplication::focusWidget(), key);
        repaint();
    }
    EXPECT_GE(paintedHuge, 5);
    EXPECT_TRUE(shownFromItsStart);
    // Far more than the view can show at two pixels a character, far less than the cell holds.
    const QSize viewport = grid().view()->viewport()->size();
    EXPECT_LE(longestPainted, qsizetype(viewport.width()) * viewport.height() / 2);
    EXPECT_EQ(grid().text({0, 1}), huge);
}
