// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The keys that end the editing of a cell, as a real keyboard sends them: with their text
// ("\r" for Enter, "\x1b" for Escape). An editor that passes such a key on must not bounce it
// back and forth between itself and the grid, nor end the edit twice: Enter moves one row down.

#include "tests/support/Keys.h"
#include "toolkit/grid/Grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::CellRef;
using toolkit::CellValue;
using toolkit::Grid;

namespace {

void pressWithText(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

struct EndKey
{
    Qt::Key key;
    const char *text;
    bool keeps; // whether the typed text stays in the cell
};

class GridEndOfEditing : public testing::TestWithParam<EndKey>
{ };

} // namespace

TEST_P(GridEndOfEditing, endsTheEditOnceWhetherTheEditorOrTheGridHasTheKey)
{
    for (const bool toEditor : {true, false}) {
        Grid grid;
        grid.setColumnCount(2);
        grid.setRowCount(4);
        grid.setCurrentCell(CellRef{0, 0});
        testing_support::typeText(grid.view(), u"Щи"_s);
        auto *editor = grid.view()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(grid.isEditing());

        pressWithText(toEditor ? static_cast<QWidget *>(editor) : grid.view(), GetParam().key,
                      QString::fromLatin1(GetParam().text));
        QCoreApplication::processEvents(); // the delegate commits on a queued call

        EXPECT_FALSE(grid.isEditing()) << toEditor;
        const bool submits = GetParam().key != Qt::Key_Escape;
        EXPECT_EQ(grid.currentCell(), (CellRef{submits ? 1 : 0, 0})) << toEditor;
        if (GetParam().keeps) {
            EXPECT_EQ(grid.value({0, 0}), CellValue(u"Щи"_s)) << toEditor;
        } else {
            EXPECT_FALSE(grid.hasValue({0, 0})) << toEditor;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, GridEndOfEditing,
                         testing::Values(EndKey{Qt::Key_Return, "\r", true},
                                         EndKey{Qt::Key_Enter, "\r", true},
                                         EndKey{Qt::Key_Escape, "\x1b", false}),
                         [](const testing::TestParamInfo<EndKey> &info) {
                             return info.param.key == Qt::Key_Return ? std::string("Return")
                                 : info.param.key == Qt::Key_Enter   ? std::string("Enter")
                                                                     : std::string("Escape");
                         });
