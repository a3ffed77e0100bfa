// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Keys and clicks as a person's keyboard and mouse deliver them: to the widget that has the focus
// (QApplication::focusWidget()) and to the grid's viewport. A text field keeps Ctrl+C/X/V for
// itself; the keypad's decimal key types the decimal comma; Enter goes on to the cell below; one
// click inside a selected block selects the clicked cell.

#include "tests/calc/CalcTestWindow.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

using namespace Qt::StringLiterals;
using toolkit::CellRef;
using toolkit::CellValue;

namespace {

// One key as the keyboard sends it, to whatever has the focus.
void key(int code, Qt::KeyboardModifiers modifiers, const QString &text = {}, quint32 nativeKey = 0)
{
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, 0, nativeKey, 0, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, 0, nativeKey, 0, text);
    QApplication::sendEvent(target, &release);
}

void type(const QString &text)
{
    for (const QChar ch : text) {
        key(Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
}

void enter()
{
    key(Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
}

class CalcKeys : public CalcTest
{
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        ASSERT_TRUE(testing_support::showActive(window.get()));
    }
    void focusGrid() const
    {
        grid().view()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), grid().view());
    }
    QPoint centre(CellRef cell) const
    {
        return grid()
            .view()
            ->visualRect(grid().view()->model()->index(cell.row, cell.column))
            .center();
    }
    QWidget *viewport() const { return grid().view()->viewport(); }
};

// Ctrl with the key, on a US layout and on a Russian one as X11 delivers it: the Latin key with
// the Cyrillic letter as text when the keymap has a Latin group, the Cyrillic letter's code when
// it has none.
struct LayoutKey
{
    const char *name;
    int code;
    const char16_t *text;
    quint32 keysym;
};
const LayoutKey pasteKeys[] = {
    {"us", Qt::Key_V, u"\x16", 0x76},
    {"ru with a Latin group", Qt::Key_V, u"м", 0x6cc},
    {"ru alone", 0x041C, u"м", 0x6cc},
};
const LayoutKey cutKeys[] = {
    {"us", Qt::Key_X, u"\x18", 0x78},
    {"ru with a Latin group", Qt::Key_X, u"ч", 0x6de},
    {"ru alone", 0x0427, u"ч", 0x6de},
};

} // namespace

TEST_F(CalcKeys, ctrlVInABoxPastesThereAndLeavesTheSelectedCellAndTheClipboardAlone)
{
    fill({{u"42"_s}});
    setBox("textBox4", u"содержимое дисплея"_s);
    for (const char *name : {"textBox1", "textBox2", "textBox3", "textBox4"}) {
        for (const LayoutKey &paste : pasteKeys) {
            SCOPED_TRACE(std::string(name) + ", " + paste.name);
            grid().setCurrentCell(CellRef{0, 0});
            QGuiApplication::clipboard()->setText(u"123,5"_s);
            t.clipboard.setText(u"на месте"_s);
            auto *box = control<QPlainTextEdit>(name);
            box->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), box);
            box->moveCursor(QTextCursor::End);
            const QString before = box->toPlainText();

            key(paste.code, Qt::ControlModifier, QString::fromUtf16(paste.text), paste.keysym);
            EXPECT_EQ(grid().value({0, 0}), CellValue(u"42"_s));
            EXPECT_EQ(t.clipboard.text(), u"на месте"_s); // the table's paste did not run
            if (paste.code == Qt::Key_V) {                // Qt's own binding: the box pastes
                EXPECT_EQ(box->toPlainText(), before + u"123,5"_s);
            }
            box->setPlainText(name == std::string("textBox4") ? u"содержимое дисплея"_s
                                                              : QString());
        }
    }
}

TEST_F(CalcKeys, theGridsClipboardKeysStillActWhenTheGridHasTheFocus)
{
    fill({{u"42"_s}, {u"7"_s}});
    focusGrid();
    for (const LayoutKey &cut : cutKeys) {
        SCOPED_TRACE(cut.name);
        grid().setCurrentCell(CellRef{0, 0});
        setBox("textBox1", {});
        key(cut.code, Qt::ControlModifier, QString::fromUtf16(cut.text), cut.keysym);
        EXPECT_EQ(box("textBox1"), u"42"_s); // a cell cut is the cell copy
    }
    grid().setCurrentCell(CellRef{1, 0});
    key(Qt::Key_V, Qt::ControlModifier, u"\x16"_s);
    EXPECT_EQ(grid().text({1, 0}), u"42"_s);
}

TEST_F(CalcKeys, ctrlVInACellEditorPastesIntoTheEditorOnly)
{
    fill({{u"42"_s}});
    setBox("textBox4", u"из буфера"_s);
    t.clipboard.setText(u"на месте"_s);
    QGuiApplication::clipboard()->setText(u"вставка"_s);
    focusGrid();
    grid().setCurrentCell(CellRef{0, 0});
    type(u"а"_s);
    ASSERT_TRUE(grid().isEditing());
    key(Qt::Key_V, Qt::ControlModifier, u"\x16"_s);
    EXPECT_EQ(t.clipboard.text(), u"на месте"_s);
    enter();
    EXPECT_EQ(grid().value({0, 0}), CellValue(u"авставка"_s));
}

TEST_F(CalcKeys, theKeypadsDecimalKeyTypesTheDecimalCommaInCellsAndBoxes)
{
    // Num Lock on: the key carries its text, "." on a US layout, "," on some others. Num Lock
    // off: no text, a Delete key that must stay one.
    struct Case
    {
        int code;
        const char16_t *text;
    };
    const Case decimalKeys[] = {{Qt::Key_Period, u"."}, {Qt::Key_Comma, u","}};
    for (const Case &decimal : decimalKeys) {
        SCOPED_TRACE(decimal.code);
        for (const char *name : {"textBox1", "textBox2", "textBox4"}) {
            auto *box = control<QPlainTextEdit>(name);
            box->clear();
            box->setFocus();
            key(Qt::Key_2, Qt::KeypadModifier, u"2"_s);
            key(decimal.code, Qt::KeypadModifier, QString::fromUtf16(decimal.text));
            key(Qt::Key_5, Qt::KeypadModifier, u"5"_s);
            EXPECT_EQ(box->toPlainText(), u"2,5"_s) << name;
        }

        grid().setCurrentCell(CellRef{0, 0});
        focusGrid();
        key(Qt::Key_1, Qt::KeypadModifier, u"1"_s);
        ASSERT_TRUE(grid().isEditing());
        key(decimal.code, Qt::KeypadModifier, QString::fromUtf16(decimal.text));
        key(Qt::Key_5, Qt::KeypadModifier, u"5"_s);
        enter();
        EXPECT_EQ(grid().value({0, 0}), CellValue(u"1,5"_s));
    }
    // The main keyboard's full stop stays a full stop.
    auto *memory = control<QLineEdit>("textBox6");
    memory->setFocus();
    key(Qt::Key_Period, Qt::NoModifier, u"."_s);
    key(Qt::Key_Period, Qt::KeypadModifier, u"."_s);
    key(Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ(memory->text(), u".,"_s);
}

TEST_F(CalcKeys, enterCommitsTheCellAndMovesToTheOneBelow)
{
    grid().setCurrentCell(CellRef{0, 0});
    focusGrid();
    type(u"aa"_s);
    enter();
    EXPECT_EQ(grid().currentCell(), (CellRef{1, 0}));
    type(u"bb"_s);
    enter();
    EXPECT_EQ(grid().value({0, 0}), CellValue(u"aa"_s));
    EXPECT_EQ(grid().value({1, 0}), CellValue(u"bb"_s));
    EXPECT_EQ(grid().currentCell(), (CellRef{2, 0}));
    EXPECT_EQ(grid().rowCount(), 3);

    // Escape gives the text up and stays.
    grid().setCurrentCell(CellRef{0, 1});
    type(u"cc"_s);
    key(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().currentCell(), (CellRef{0, 1}));
    EXPECT_FALSE(grid().hasValue({0, 1}));
}

TEST_F(CalcKeys, oneClickInsideADraggedBlockSelectsTheClickedCell)
{
    fill({{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}});
    QTest::mousePress(viewport(), Qt::LeftButton, {}, centre({0, 0}));
    QTest::mouseMove(viewport(), centre({1, 1}));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centre({1, 1}));
    ASSERT_EQ(grid().selectedCells().size(), 4u);

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre({1, 0}));
    QTest::qWait(QApplication::doubleClickInterval() + 50); // a delayed edit would open now
    EXPECT_EQ(grid().selectedCells(), (std::vector<CellRef>{{1, 0}}));
    EXPECT_FALSE(grid().isEditing());
    press("button1");
    EXPECT_EQ(box("textBox1"), u"3"_s);

    // A second click on the one selected cell edits it.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre({1, 0}));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_TRUE(grid().isEditing());
}
