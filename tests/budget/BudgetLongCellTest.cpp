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
