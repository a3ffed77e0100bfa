// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Copying, cutting and pasting rows and cells in the budget window, through its items and through
// Ctrl+C, Ctrl+X and Ctrl+V, with the exact texts of the copy buffer and the clipboard.

#include "tests/budget/BudgetTestWindow.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTableView>

using namespace Qt::StringLiterals;
using toolkit::CellValue;

// Selects rows or a current cell, triggers a menu action or a Ctrl key, and checks the copy buffer
// in textBox4, the clipboard and the grid. The fixture puts the focus on the grid so that keys()
// reaches it; sendKey() serves the test that moves the focus into text fields. A copied row is its
// cells with a tab after each and a closing line feed, and pasting splits at the tabs, which makes
// one piece more than there are columns. Whether the keys handle a row or a cell depends on
// whether a whole row is selected.
class BudgetClipboardTest : public BudgetTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the next lines already use the window and its grid.
        BudgetTest::SetUp();
        // Without an active window, setFocus() would not make the view the application's focus
        // widget.
        QApplication::setActiveWindow(window.get());
        grid().view()->setFocus();
    }
    // As the keyboard delivers it: to the window's focus widget.
    void keys(Qt::Key key) const
    {
        // Falls back to the window itself when no child has the focus, so the key still has a
        // target.
        QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
        testing_support::pressKey(target, key, Qt::ControlModifier);
    }
    // Ctrl with a key, as the keyboard sends it: to the widget that has the focus.
    static void sendKey(int key, const QString &text)
    {
        // With Ctrl held, the text is a control character: X is letter 24, so Ctrl+X carries 0x18.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        // The focus widget is looked up anew, as handling the press may have moved the focus.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    void setCopyBuffer(const QString &text) const
    {
        control<QPlainTextEdit>("textBox4")->setPlainText(text);
    }
    void selectRows(std::initializer_list<int> rows) const
    {
        // The current cell is set before the selection is cleared, so nothing that step selects
        // can remain. The rows are then added in the order given, which decides the order of the
        // copied text. The list must not be empty, because its first element is read.
        grid().setCurrentCell(toolkit::CellRef{*rows.begin(), 0});
        grid().clearSelection();
        for (const int row : rows) {
            grid().setRowSelected(row, true);
        }
    }
};

TEST_F(BudgetClipboardTest, CopyRowPutsTheRowTextInTheBufferAndTheRenderingOnTheClipboard)
{
    grid().appendRow({u"a"_s, std::monostate(), u"5"_s});
    selectRows({0});
    click("копироватьToolStripMenuItem");
    // Seven cells, each followed by a tab, then a line feed. A cell without a value is one blank
    // in the buffer but nothing at all on the clipboard, whose text also lacks the closing tab.
    EXPECT_EQ(copyBuffer(), u"a\t \t5\t \t \t \t \t\n"_s);
    EXPECT_EQ(t.clipboard.text(), u"a\t\t5\t\t\t\t"_s);
    EXPECT_EQ(grid().text({0, 0}), u"a"_s); // a copy, not a cut
}

TEST_F(BudgetClipboardTest, PasteRowFillsTheSelectedRowAndAppendsAColumnForTheLastPiece)
{
    grid().appendRow({u"a"_s, std::monostate(), u"5"_s});
    grid().appendRow({u"x"_s, u"y"_s, u"z"_s});
    selectRows({0});
    click("копироватьРядToolStripMenuItem");
    selectRows({1});
    click("вставитьToolStripMenuItem");
    // Seven tabs split into eight pieces; the last is the lone line feed, and it needs an eighth
    // column, which gets no header.
    ASSERT_EQ(grid().columnCount(), 8);
    EXPECT_EQ(grid().column(7).header, QString());
    EXPECT_EQ(
        rowTexts(1),
        (std::vector<QString>{u"a"_s, u" "_s, u"5"_s, u" "_s, u" "_s, u" "_s, u" "_s, u"\n"_s}));
    EXPECT_EQ(grid().rowCount(), 3);
}

TEST_F(BudgetClipboardTest, PasteRowWithoutASelectedRowAppendsItAboveTheNewRow)
{
    grid().appendRow({u"a"_s});
    setCopyBuffer(u"p\tq\\tr"_s); // a typed backslash-t splits too
    // A current cell is not a selected row, so the paste appends a row instead of overwriting row
    // 0.
    grid().setCurrentCell(toolkit::CellRef{0, 0});
    click("вставитьСкопированныйРядВТаблицуToolStripMenuItem");
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().value({1, 0}), CellValue(u"p"_s));
    EXPECT_EQ(grid().value({1, 1}), CellValue(u"q"_s));
    EXPECT_EQ(grid().value({1, 2}), CellValue(u"r"_s));
    EXPECT_FALSE(grid().hasValue({1, 3}));
    EXPECT_TRUE(grid().isNewRow(2));
}

TEST_F(BudgetClipboardTest, TwoCopiedRowsPasteAsOneRow)
{
    grid().appendRow({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
    grid().appendRow({u"8"_s, u"9"_s});
    selectRows({0, 1});
    click("копироватьToolStripMenuItem");
    // In the order of the selected rows: the most recently selected first.
    EXPECT_EQ(copyBuffer(), u"8\t9\t \t \t \t \t \t\n1\t2\t3\t4\t5\t6\t7\t\n"_s);
    grid().clearSelection();
    click("вставитьToolStripMenuItem");
    // Each copied row has seven tabs, so both together have fourteen and split into 15 pieces.
    // Line feeds do not split: piece 7 is the line feed of one row joined to the first cell of the
    // other.
    ASSERT_EQ(grid().columnCount(), 15);
    EXPECT_EQ(grid().text({2, 7}), u"\n1"_s);
    EXPECT_EQ(grid().text({2, 14}), u"\n"_s);
}

TEST_F(BudgetClipboardTest, BlankBufferPastesNoRowButACellTakesIt)
{
    grid().appendRow({u"a"_s});
    setCopyBuffer(u"  \n "_s);
    // Even with a target row selected, a buffer of white space alone counts as no row, whereas the
    // cell paste below takes the same text unchanged.
    selectRows({0});
    click("вставитьToolStripMenuItem");
    EXPECT_EQ(rowTexts(0)[0], u"a"_s);
    EXPECT_EQ(grid().rowCount(), 2);
    grid().setCurrentCell(toolkit::CellRef{0, 1});
    click("вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem");
    EXPECT_EQ(grid().value({0, 1}), CellValue(u"  \n "_s));
}

TEST_F(BudgetClipboardTest, CellCopyFillsTheTotalFieldAndEmptiesTheClipboard)
{
    fill({purchase(u"10"_s, u"3"_s)});
    // Filled beforehand, so that the empty clipboard checked below can only come from the cell
    // copy.
    t.clipboard.setText(u"from another program"_s);
    grid().setCurrentCell(toolkit::CellRef{0, 1});
    click("копироватьЯчейкуToolStripMenuItem");
    EXPECT_EQ(copyBuffer(), u"хлеб"_s);
    EXPECT_EQ(field("textBox1")->text(), u"хлеб"_s);
    EXPECT_TRUE(t.clipboard.isEmpty());

    // The calculation puts 10 * 3 = 30 into textBox1 while the buffer keeps the copied text. From
    // here on the two paste commands have different sources and can be told apart.
    field("textBox3")->setText(u"100"_s);
    press("button2"); // the total overwrites the total field
    grid().setCurrentCell(toolkit::CellRef{0, 5});
    click("вставитьИзСкопированнойЯчейкиToolStripMenuItem"); // context menu: the total field
    EXPECT_EQ(grid().value({0, 5}), CellValue(u"30"_s));
    grid().setCurrentCell(toolkit::CellRef{0, 0});
    click("вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem"); // main menu: the buffer
    EXPECT_EQ(grid().value({0, 0}), CellValue(u"хлеб"_s));

    // A cell without a value copies as the empty text.
    grid().setCurrentCell(toolkit::CellRef{1, 3});
    click("копироватьЯчейкуToolStripMenuItem1");
    EXPECT_EQ(copyBuffer(), QString());
}

TEST_F(BudgetClipboardTest, CtrlCOnAWholeRowCopiesTheRow)
{
    grid().appendRow({u"a"_s, u"b"_s});
    selectRows({0});
    // The whole row is selected, so the key gives the row text, with blanks for the five cells
    // that have no value.
    keys(Qt::Key_C);
    EXPECT_EQ(copyBuffer(), u"a\tb\t \t \t \t \t \t\n"_s);
    EXPECT_EQ(t.clipboard.text(), u"a\tb\t\t\t\t\t"_s);
}

// A text field keeps its editing keys: they cut, copy and paste its text and leave the table
// alone, on a US layout and on a Russian one (Ctrl+Ч, Ctrl+М: X11 gives the Latin key when the
// keymap has a Latin group, the Cyrillic letter's code when it has none).
TEST_F(BudgetClipboardTest, ClipboardKeysInATextFieldActOnTheFieldOnly)
{
    struct Layout
    {
        const char *name;
        int cut, paste;
    };
    // For Cyrillic letters the Qt key code is the character's code point, here Ч and М.
    const Layout layouts[] = {{"us", Qt::Key_X, Qt::Key_V}, {"ru", 0x0427, 0x041C}};
    // sendKey() sends to the application's focus widget, which exists only while a window is
    // active.
    ASSERT_TRUE(testing_support::showActive(window.get()));
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        grid().clearSelection();
        grid().appendRow({u"хлеб"_s, u"45,5"_s});
        // Each round adds its own row to the same grid; the row for new entries is last, so the
        // added one is at rowCount() - 2.
        const int row = grid().rowCount() - 2;
        // With a whole row selected and known texts in both buffers, a key that leaked to the
        // table would empty the row or overwrite one of them.
        selectRows({row});
        setCopyBuffer(u"буфер"_s);
        t.clipboard.setText(u"на месте"_s);

        field("textBox12")->setText(u"молоко"_s);
        field("textBox12")->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field("textBox12"));
        // Ctrl+A selects the field's text; a cut takes only what is selected.
        sendKey(Qt::Key_A, u"\x01"_s);
        sendKey(layout.cut, u"\x18"_s);
        if (layout.cut == Qt::Key_X) { // Qt's own binding: the field cuts
            EXPECT_EQ(field("textBox12")->text(), QString());
            // The field works on the system clipboard, while the window's own copies go to
            // t.clipboard, so each is checked separately.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), u"молоко"_s);
        }
        EXPECT_EQ(rowTexts(row)[0], u"хлеб"_s);
        EXPECT_EQ(rowTexts(row)[1], u"45,5"_s);
        EXPECT_EQ(copyBuffer(), u"буфер"_s);
        EXPECT_EQ(t.clipboard.text(), u"на месте"_s);

        // A paste that reached the table would land in this cell. Column 6 would not serve for row
        // 0, because the limit field is mirrored there.
        grid().setCurrentCell(toolkit::CellRef{row, 5});
        QGuiApplication::clipboard()->setText(u"500"_s);
        field("textBox3")->clear();
        field("textBox3")->setFocus();
        sendKey(layout.paste, u"\x16"_s);
        if (layout.paste == Qt::Key_V) {
            EXPECT_EQ(field("textBox3")->text(), u"500"_s);
        }
        EXPECT_FALSE(grid().hasValue({row, 5}));
        EXPECT_EQ(rowTexts(row)[0], u"хлеб"_s);
    }
}

TEST_F(BudgetClipboardTest, CtrlCOnACellRunsTheCellCopy)
{
    grid().appendRow({u"a"_s, u"b"_s});
    grid().setCurrentCell(toolkit::CellRef{0, 1});
    keys(Qt::Key_C);
    EXPECT_EQ(copyBuffer(), u"b"_s);
    // The copied text reaches textBox1 as well, just as with the menu's cell copy.
    EXPECT_EQ(field("textBox1")->text(), u"b"_s);
}

TEST_F(BudgetClipboardTest, CtrlXOnSeveralRowsEmptiesEveryOne)
{
    grid().appendRow({u"a"_s, u"b"_s});
    grid().appendRow({u"c"_s});
    grid().appendRow({u"keep"_s});
    selectRows({0, 1});
    keys(Qt::Key_X);
    EXPECT_EQ(copyBuffer(), u"c\t \t \t \t \t \t \t\na\tb\t \t \t \t \t \t\n"_s);
    for (const int row : {0, 1}) {
        for (int column = 0; column < 7; ++column) {
            // A cut leaves empty texts, even in cells that had no value before, and it removes no
            // row.
            EXPECT_EQ(grid().value({row, column}), CellValue(QString())) << row << column;
        }
    }
    EXPECT_EQ(grid().text({2, 0}), u"keep"_s);
    EXPECT_EQ(grid().rowCount(), 4);
}

TEST_F(BudgetClipboardTest, CtrlXOnACellCutsNothingAndLeavesNoCutBehind)
{
    grid().appendRow({u"a"_s, u"b"_s});
    grid().setCurrentCell(toolkit::CellRef{0, 0});
    keys(Qt::Key_X);
    EXPECT_EQ(copyBuffer(), u"a"_s);
    EXPECT_EQ(grid().text({0, 0}), u"a"_s);
    // A cut still pending from the cell would now empty this row on a plain copy, so the row must
    // keep its text.
    selectRows({0});
    keys(Qt::Key_C);
    EXPECT_EQ(grid().text({0, 1}), u"b"_s);
}

TEST_F(BudgetClipboardTest, CtrlVPastesTheRowOrTheCellFromTheBuffer)
{
    grid().appendRow({u"a"_s});
    grid().appendRow({u"b"_s});
    setCopyBuffer(u"x\ty"_s);
    selectRows({1});
    keys(Qt::Key_V);
    EXPECT_EQ(grid().value({1, 1}), CellValue(u"y"_s));
    // Making a cell current ends the whole-row selection, so the same key now pastes into one
    // cell.
    grid().setCurrentCell(toolkit::CellRef{0, 3});
    keys(Qt::Key_V);
    EXPECT_EQ(grid().value({0, 3}), CellValue(u"x\ty"_s)); // whole, not split
    EXPECT_EQ(grid().rowCount(), 3);
}

TEST_F(BudgetClipboardTest, KeysWithoutControlOrWithoutASelectionDoNothing)
{
    grid().appendRow({u"a"_s});
    selectRows({0});
    testing_support::pressKey(window->focusWidget(), Qt::Key_C, Qt::NoModifier);
    grid().clearSelection();
    // The current cell has to go too, since it alone is enough for Ctrl+C to copy a cell.
    grid().setCurrentCell(std::nullopt);
    keys(Qt::Key_C);
    keys(Qt::Key_V);
    // The buffer was never filled, so its emptiness covers both the plain C and the Ctrl+C without
    // a target.
    EXPECT_EQ(copyBuffer(), QString());
    EXPECT_EQ(grid().rowCount(), 2);
}
