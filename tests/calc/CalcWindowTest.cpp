// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window itself: its start state, the wiring of every item and button, the
// calculator and memory through the window's boxes and menu, the copy buffer that the display
// doubles as, the help and About messages and the date button.

#include "tests/calc/CalcTestWindow.h"

#include "tests/support/Keys.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>

using namespace Qt::StringLiterals;
using toolkit::CellRef;
using toolkit::CellValue;

namespace {

// SetUp has already built and shown the window, so the checks run on its untouched start state.
// The window has to be shown first: isVisible() is false for every child of a hidden window, and
// the three visibility checks would then prove nothing.
TEST_F(CalcTest, aNewWindowShowsAnEmptyTableAndEmptyBoxes)
{
    EXPECT_EQ(window->windowTitle(), u" Таблица"_s);
    EXPECT_EQ(grid().columnCount(), 18);
    for (int column = 0; column < 18; ++column) {
        EXPECT_EQ(grid().column(column).header, u""_s);
    }
    // The row for new entries is counted, so an empty table has one row, and a table filled with
    // two rows has three.
    EXPECT_EQ(grid().rowCount(), 1);
    for (const char *name :
         {"textBox1", "textBox2", "textBox3", "textBox4", "textBox5", "textBox6"}) {
        EXPECT_EQ(box(name), u""_s) << name;
    }
    EXPECT_FALSE(control<QFrame>("panel1")->isVisible());
    EXPECT_FALSE(control<QCheckBox>("checkBox1")->isChecked());
    EXPECT_FALSE(control<QWidget>("textBox5")->isVisible());
    // The long-date picker lies beyond the client area's right edge.
    EXPECT_GE(control<QWidget>("dateTimePicker1")->x(), window->width());
}

// Each item and button, in a window of its own, does what its caption says: a mix-up of two
// handlers or an item left unconnected shows as a case whose effect is missing.
TEST_F(CalcTest, everyItemAndButtonRunsItsCommand)
{
    const QString question = u"Сохранить изменения в файле в \"Таблице для расчётов\"?"_s;
    // The text is a constant, so the date the window starts with must not depend on the day the
    // test runs.
    const QString date = u"19 декабря 2024 г."_s;
    // The helpers capture this and call grid() each time they run. A grid reference stored here
    // would dangle, because the loop below replaces the window for every case.
    const auto text = [this](CellRef cell) {
        return grid().text(cell);
    };
    const auto current = [this](CellRef cell) {
        grid().setCurrentCell(cell);
    };
    // With 4 and 8 the six arithmetic commands give six different results: 12, -4, 32, 0,5, and
    // for the commands that use just the first number 16 and 2. Swapped handlers therefore cannot
    // pass for each other.
    const auto operands = [this](const QString &first, const QString &second) {
        setBox("textBox1", first);
        setBox("textBox2", second);
    };
    const auto fileText = [](const QString &file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    };
    // True only if exactly one message was shown and it contains the part, so an extra message
    // fails the case as well as a missing one.
    const auto message = [this](const QString &part) {
        const QStringList shown = t.dialogs.plainMessages();
        return shown.size() == 1 && shown[0].contains(part);
    };
    // The display and the clipboard get different texts, so the cell shows which of them was
    // pasted: the cases expect the display's "вставка", written over "альфа" in row 1.
    const auto cellPaste = [this, current] {
        setBox("textBox4", u"вставка"_s);
        current({1, 0});
        t.clipboard.setText(u"из другой программы"_s);
    };
    const auto copyRow = [this] {
        grid().setRowSelected(1, true);
    };
    // Two cells divided by a tab, the form in which the display holds a copied row. The cases look
    // for them in row 2, right after the two filled rows.
    const auto pasteRow = [this] {
        setBox("textBox4", u"п\tр"_s);
    };
    const auto hide = [this] {
        grid().setRowSelected(0, true);
    };
    // Hides the row through the grid and not through the window's own command, so that showing the
    // table again is tested apart from hiding.
    const auto unhide = [this] {
        grid().setRowsVisible({0}, false);
    };
    // The new row goes in at the selected place: "альфа" moves from row 1 to row 2, and the count
    // grows from 3 to 4.
    const auto addRow = [this] {
        grid().setRowSelected(1, true);
    };
    // The reply of the font dialog has to be prepared before the command is triggered, as the
    // dialog is asked for while the command runs.
    const auto font = [this, current] {
        current({0, 0});
        t.dialogs.chooseFont(QFont(u"DejaVu Sans"_s, 20), QColor(Qt::red));
    };
    const auto highlight = [this, current] {
        current({0, 0});
        t.dialogs.chooseColor(QColor(Qt::yellow));
    };
    const auto highlighted = [this, current] {
        current({0, 0});
        grid().setOwnStyle({0, 0}, toolkit::CellStyle{.back = QColor(Qt::yellow)});
    };
    // The arguments go to textBox5, textBox1 and textBox6 in that order: the result, the first
    // number and what memory already holds.
    const auto memory = [this](const QString &result, const QString &first, const QString &kept) {
        control<QCheckBox>("checkBox1")->setChecked(true);
        setBox("textBox5", result);
        setBox("textBox1", first);
        setBox("textBox6", kept);
    };
    // For commands that need no preparation. The loop calls before() without a check, and an empty
    // std::function would throw there.
    const auto nothing = [] {
    };

    // One command with its preparation and its proof. The functions may hold references to the
    // helpers above, since they are called only inside this test.
    struct Case
    {
        // The object name of a menu item or a button; the loop finds out which of the two it is.
        const char *name;
        std::function<void()> before;
        std::function<bool()> done;
    };
    // Every case starts from a fresh window with the rows "5", "6" and "альфа", "бета" and the row
    // for new entries, so 3 rows and 18 columns. The expected counts and cells follow from that:
    // deleting a row leaves 2 rows, deleting the first column leaves 17 and brings "6" into column
    // 0.
    const Case cases[] = {
        // The main menu.
        {"вернутьсяВМенюToolStripMenuItem", [this] { t.dialogs.answer(toolkit::Answer::No); },
         [this] {
             // The factory set in SetUp adds every menu window it makes to menus, so a size of 1
             // means that the command asked for exactly one.
             return menus.size() == 1 && !window->isVisible();
         }},
        {"открытьToolStripMenuItem",
         [this] {
             // One line of a saved table: 17 tabs divide 18 fields, one for each column, and only
             // the first field has text.
             QFile out(path(u"открыть.txt"_s));
             EXPECT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("из файла" + QByteArray(17, '\t') + "\r\n");
             out.close();
             t.dialogs.chooseFile(out.fileName());
         },
         [&] {
             return text({2, 0}) == u"из файла"_s;
         }}, // added below the rows there
        {"сохранитьToolStripMenuItem", [this] { t.dialogs.chooseFile(path(u"с.txt"_s)); },
         [&] {
             return fileText(path(u"с.txt"_s)).startsWith(u"5\t6\t"_s);
         }},
        {"закрытьToolStripMenuItem", [this] { t.dialogs.answer(toolkit::Answer::Cancel); },
         [this, question] {
             // Cancel must leave the window open. The transcript is checked in place of the plain
             // messages because the command asks a question here.
             const std::vector<toolkit::ShownDialog> &shown = t.dialogs.transcript();
             return shown.size() == 1 && shown[0].message.text == question && window->isVisible();
         }},
        {"печатьToolStripMenuItem", nothing,
         [this] {
             return t.printing.printDialogs == 1;
         }},
        {"копироватьСодержимоеЯчейкиToolStripMenuItem",
         [&] {
             current({0, 1});
         },
         [this] {
             return box("textBox1") == u"6"_s;
         }},
        {"вставитьВЯчейкуToolStripMenuItem", cellPaste,
         [&] {
             return text({1, 0}) == u"вставка"_s && t.clipboard.isEmpty();
         }},
        {"копироватьРядToolStripMenuItem", copyRow,
         [this] {
             return box("textBox4").startsWith(u"альфа"_s);
         }},
        {"вставитьСкопированныйРядВТаблицуToolStripMenuItem", pasteRow,
         [&] {
             return text({2, 0}) == u"п"_s && text({2, 1}) == u"р"_s;
         }},
        {"скрытьРядToolStripMenuItem", hide,
         [this] {
             return !grid().isRowVisible(0);
         }},
        {"показатьВсюТаблицуToolStripMenuItem", unhide,
         [this] {
             return grid().isRowVisible(0);
         }},
        {"предварительныйПросмотрТаблицыToolStripMenuItem", nothing,
         [&] {
             return message(u"альфа"_s);
         }},
        {"добавитьРядToolStripMenuItem", addRow,
         [&] {
             return grid().rowCount() == 4 && text({2, 0}) == u"альфа"_s;
         }},
        {"добавитьКолонкуToolStripMenuItem", nothing,
         [this] {
             return grid().columnCount() == 19;
         }},
        {"шрифтToolStripMenuItem", font,
         [this] {
             return grid().ownStyle({0, 0}).fore == QColor(Qt::red);
         }},
        {"выделениеЯчейкиToolStripMenuItem", highlight,
         [this] {
             return grid().ownStyle({0, 0}).back == QColor(Qt::yellow);
         }},
        {"отменитьВыделениеToolStripMenuItem", highlighted,
         [this] {
             // Checks that the cell has no background of its own left, which is not the same as
             // having a white one.
             return !grid().ownStyle({0, 0}).back;
         }},
        {"объединитToolStripMenuItem",
         [this] {
             drag({0, 0}, {0, 1});
         },
         [&] {
             return text({0, 0}) == u"5 6"_s;
         }},
        {"очиститьОдинРядToolStripMenuItem",
         [&] {
             current({0, 0});
         },
         [&] {
             // Clearing keeps the row and empties its cells: the count stays 3 and "альфа" stays
             // in row 1. The deletion in the next case moves "альфа" up to row 0 instead.
             return grid().rowCount() == 3 && text({0, 0}).isEmpty() && text({1, 0}) == u"альфа"_s;
         }},
        {"удалитьРядToolStripMenuItem",
         [&] {
             current({0, 0});
         },
         [&] {
             return grid().rowCount() == 2 && text({0, 0}) == u"альфа"_s;
         }},
        {"удалитьКолонкуToolStripMenuItem",
         [&] {
             current({0, 0});
         },
         [&] {
             return grid().columnCount() == 17 && text({0, 0}) == u"6"_s;
         }},
        {"очиститьВсёToolStripMenuItem", nothing,
         [this] {
             return grid().rowCount() == 1;
         }},
        {"сложениеToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"12"_s;
         }},
        {"вычитаниеToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"-4"_s;
         }},
        {"умножениеToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"32"_s;
         }},
        {"делениеToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"0,5"_s;
         }},
        {"квадратЧислаToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"16"_s;
         }},
        {"кореньКвадратныйИзЧислаToolStripMenuItem", [&] { operands(u"4"_s, u"8"_s); },
         [this] {
             return box("textBox5") == u"2"_s;
         }},
        {"суммаВыделенныхЯчеекToolStripMenuItem",
         [this] {
             drag({0, 0}, {0, 1});
         },
         [this] {
             return box("textBox5") == u"11"_s;
         }},
        {"помощьToolStripMenuItem", nothing,
         [&] {
             return message(u"Меню \"Арифметические действия\""_s);
         }},
        {"оПрограммеToolStripMenuItem1", nothing,
         [&] {
             // The help text contains "Меню" and the About text must not, so the second condition
             // tells the two messages apart.
             return message(u"Зоремка"_s) && !message(u"Меню"_s);
         }},
        // The context menu.
        {"копироватьСодержимоеЯчейкиToolStripMenuItem1",
         [&] {
             current({0, 1});
         },
         [this] {
             return box("textBox1") == u"6"_s;
         }},
        {"вставитьВЯчейкуToolStripMenuItem1", cellPaste,
         [&] {
             return text({1, 0}) == u"вставка"_s && !t.clipboard.isEmpty();
         }},
        {"копироватьРядToolStripMenuItem1", copyRow,
         [this] {
             return box("textBox4").startsWith(u"альфа"_s);
         }},
        {"вставитьСкопированныйРядВТаблицуToolStripMenuItem1", pasteRow,
         [&] {
             return text({2, 0}) == u"п"_s && text({2, 1}) == u"р"_s;
         }},
        {"скрытьРядToolStripMenuItem1", hide,
         [this] {
             return !grid().isRowVisible(0);
         }},
        {"показатьВсюТаблицуToolStripMenuItem1", unhide,
         [this] {
             return grid().isRowVisible(0);
         }},
        {"добавитьРядToolStripMenuItem1", addRow,
         [&] {
             return grid().rowCount() == 4 && text({2, 0}) == u"альфа"_s;
         }},
        {"шрифтToolStripMenuItem1", font,
         [this] {
             return grid().ownStyle({0, 0}).fore == QColor(Qt::red);
         }},
        {"выделениеЯчейкиToolStripMenuItem1", highlight,
         [this] {
             return grid().ownStyle({0, 0}).back == QColor(Qt::yellow);
         }},
        {"отменитьВыделениеЯчейкиToolStripMenuItem", highlighted,
         [this] {
             return !grid().ownStyle({0, 0}).back;
         }},
        // The buttons.
        {"button1",
         [&] {
             current({0, 1});
         },
         [this] {
             return box("textBox1") == u"6"_s;
         }},
        {"button2",
         [&] {
             current({0, 1});
         },
         [this] {
             return box("textBox2") == u"6"_s;
         }},
        {"button10",
         [&] {
             setBox("textBox5", u"12,5"_s);
             current({1, 1});
         },
         [&] {
             return text({1, 1}) == u"12,5"_s;
         }},
        {"button3", [&] { memory(u"7"_s, u"3"_s, u""_s); },
         [this] {
             // Result 7 and first number 3 would give 10 or 4 if this key were mixed up with the
             // adding or the subtracting one; a plain store gives 7.
             return box("textBox6") == u"7"_s;
         }},
        {"button4", [&] { memory(u"10"_s, u"3"_s, u""_s); },
         [this] {
             return box("textBox6") == u"13"_s;
         }},
        {"button7", [&] { memory(u"10"_s, u"3"_s, u""_s); },
         [this] {
             return box("textBox6") == u"7"_s;
         }},
        {"button5", [&] { memory(u""_s, u"3"_s, u"42"_s); },
         [this] {
             // The result starts empty, so the 42 in both boxes can only have come from memory.
             return box("textBox5") == u"42"_s && box("textBox4") == u"42"_s;
         }},
        {"button6", [&] { memory(u"10"_s, u"3"_s, u"42"_s); },
         [this] {
             // The joined text is empty only if all three boxes are, and each of them was filled
             // before.
             return box("textBox1") + box("textBox5") + box("textBox6") == u""_s;
         }},
        {"button8", [this] { setBox("textBox3", u"альфа"_s); },
         [this] {
             return grid().selectedRows() == std::vector<int>{1};
         }},
        {"button9",
         [&] {
             current({1, 1});
         },
         [&] {
             return text({1, 1}) == date;
         }},
    };

    // Every item with a command and every button has its case. The titles open their submenus
    // ("Выделить ячейку" has an empty handler) and the blank spacers do nothing.
    const QStringList noCommand = {u"файлToolStripMenuItem"_s,
                                   u"редактироватьToolStripMenuItem"_s,
                                   u"действияСТаблицейToolStripMenuItem"_s,
                                   u"выделитьЯчейкуToolStripMenuItem"_s,
                                   u"нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem"_s,
                                   u"арифметическиеДействияToolStripMenuItem"_s,
                                   u"оПрограммеToolStripMenuItem"_s,
                                   u"toolStripMenuItem1"_s,
                                   u"toolStripMenuItem2"_s};
    // The names are collected from the live window and not from a list kept by hand, so a new item
    // or button without a case fails the comparison below.
    QStringList named;
    for (const QAction *item : window->findChildren<QAction *>()) {
        // Actions without an object name are passed over, as no case could address them. Buttons
        // get no such filter: an unnamed one would add an empty name and fail the comparison.
        if (!item->objectName().isEmpty() && !noCommand.contains(item->objectName())) {
            named << item->objectName();
        }
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        named << button->objectName();
    }
    QStringList tested;
    for (const Case &c : cases) {
        tested << QString::fromUtf8(c.name);
    }
    // The window lists its children in the order of its object tree and the cases have their own
    // order, so both are sorted. As lists and not sets are compared, a name given twice on one
    // side fails too.
    named.sort();
    tested.sort();
    ASSERT_EQ(named, tested);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Menu windows opened by the previous case go first. A QPointer turns null when its form
        // is destroyed elsewhere, and deleting null does nothing, so no form is deleted twice.
        for (const QPointer<toolkit::Form> &menu : menus) {
            delete menu.data();
        }
        menus.clear();
        // A new window for each case keeps one command's effects out of the next. The new window
        // is built before the assignment destroys the old one, so both exist for a moment on the
        // same services.
        window = std::make_unique<MyForm3>(t.services);
        window->show();
        fill({{u"5"_s, u"6"_s}, {u"альфа"_s, u"бета"_s}});
        // The services outlive the windows, so what they recorded has to be reset by hand.
        // Otherwise message() would count the dialogs of earlier cases, and the print count would
        // not start from 0.
        t.dialogs.clearTranscript();
        t.clipboard.clear();
        t.printing.printDialogs = 0;
        c.before();
        // Menu items are looked up first; a name that belongs to no action is taken for a button.
        if (auto *item = window->findChild<QAction *>(QString::fromUtf8(c.name))) {
            item->trigger();
        } else {
            press(c.name);
        }
        EXPECT_TRUE(c.done());
        // Checked inside the loop as well as in TearDown, so that a failure carries the name of
        // the case it belongs to.
        testing_support::expectScriptDone(t.dialogs);
    }
}

TEST_F(CalcTest, theContextMenuOffersItsItemsInOrder)
{
    QStringList captions;
    for (QAction *item : control<QMenu>("contextMenuStrip1")->actions()) {
        captions << item->text();
    }
    // The whole list is compared, so an extra or missing item fails as well as a wrong order; a
    // separator would show up as an empty caption. The space that begins the last caption is part
    // of it.
    EXPECT_EQ(captions,
              (QStringList{u"Копировать содержимое ячейки"_s, u"Вставить в ячейку"_s,
                           u"Копировать ряд"_s, u"Вставить скопированный ряд в таблицу"_s,
                           u"Скрыть ряд"_s, u"Показать всю таблицу"_s, u"Добавить ряд"_s,
                           u"Шрифт"_s, u"Выделение ячейки"_s, u" Отменить выделение ячейки"_s}));
}

// One calculation through the window: the texts for the two operand boxes, the menu item to
// trigger, and what must then stand in the display and the result box.
struct WindowCase
{
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // made of ASCII letters, digits and underscores.
    const char *name;
    QString first;
    QString second;
    const char *item;
    QString display;
    QString result;
    // All plain messages expected, in order; an empty list means that the command must stay
    // silent.
    QStringList messages;
};

// GoogleTest finds this function by the argument's type and prints the case's name in its reports,
// where it would otherwise dump the struct's bytes.
void PrintTo(const WindowCase &c, std::ostream *os)
{
    *os << c.name;
}

class CalcMenu : public CalcTest, public testing::WithParamInterface<WindowCase>
{ };

TEST_P(CalcMenu, writesTheDescriptionAndTheResult)
{
    const WindowCase &c = GetParam();
    setBox("textBox1", c.first);
    setBox("textBox2", c.second);
    click(c.item);
    EXPECT_EQ(box("textBox4"), c.display);
    EXPECT_EQ(box("textBox5"), c.result);
    EXPECT_EQ(t.dialogs.plainMessages(), c.messages);
}

// The decimal separator is a comma: "2.5" leaves both boxes empty and brings no message. An empty
// second number is reported, an empty first one is not. Division by zero brings the message and
// still writes a result, "∞" for 1 / 0 and "не число" for 0 / 0. The square and the root get a 7
// as second number, which must not turn up in their text. Large results take the exponent form:
// 1E+8 squared is 1E+16.
INSTANTIATE_TEST_SUITE_P(
    CalcWindow, CalcMenu,
    testing::Values(
        WindowCase{"add",
                   u"2,5"_s,
                   u"1,5"_s,
                   "сложениеToolStripMenuItem",
                   u"Первое число: 2,5\t\t\n"
                   u"плюс\t Второе число: 1,5\t\t   Результат:   4"_s,
                   u"4"_s,
                   {}},
        WindowCase{
            "decimalPoint", u"2.5"_s, u"1,5"_s, "сложениеToolStripMenuItem", u""_s, u""_s, {}},
        WindowCase{"emptySecond",
                   u"2,5"_s,
                   u""_s,
                   "вычитаниеToolStripMenuItem",
                   u""_s,
                   u""_s,
                   {u"Содержимое окна\" Второе число\" не может быть пустым"_s}},
        WindowCase{"emptyFirst", u""_s, u"3"_s, "умножениеToolStripMenuItem", u""_s, u""_s, {}},
        WindowCase{"divideByZero",
                   u"1"_s,
                   u"0"_s,
                   "делениеToolStripMenuItem",
                   u"Первое число: 1\t"
                   u"разделить на\t"
                   u"Второе число:0\t \n   Результат:   ∞"_s,
                   u"∞"_s,
                   {u"На 0 делить нельзя"_s}},
        WindowCase{"zeroByZero",
                   u"0"_s,
                   u"0"_s,
                   "делениеToolStripMenuItem",
                   u"Первое число: 0\t"
                   u"разделить на\t"
                   u"Второе число:0\t \n   Результат:   не число"_s,
                   u"не число"_s,
                   {u"На 0 делить нельзя"_s}},
        WindowCase{
            "squareRootOfNegative",
            u"-4"_s,
            u"7"_s,
            "кореньКвадратныйИзЧислаToolStripMenuItem",
            u"Корень квадратный из  -4, указанного в ячейке \"Первое число:\" \t   Результат:   не число"_s,
            u"не число"_s,
            {}},
        WindowCase{
            "square",
            u"1E+8"_s,
            u"7"_s,
            "квадратЧислаToolStripMenuItem",
            u"Квадрат числа  1E+8, которое указано в ячейке \"Первое число\" \t\t \t\t   Результат:   1E+16"_s,
            u"1E+16"_s,
            {}}),
    [](const testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });

// Enters the operands as key presses, where the other tests set the boxes' text directly, so it
// also covers the boxes' own handling of input: 2,5 times 1,5 gives 3,75.
TEST_F(CalcTest, operandsTypedOnTheKeyboardAreCalculated)
{
    auto *first = control<QPlainTextEdit>("textBox1");
    first->setFocus();
    testing_support::typeText(first, u"2,5"_s);
    testing_support::typeText(control<QPlainTextEdit>("textBox2"), u"1,5"_s);
    click("умножениеToolStripMenuItem");
    EXPECT_EQ(box("textBox5"), u"3,75"_s);
    EXPECT_EQ(box("textBox4"),
              u"Первое число: 2,5\t\t\t"
              u"умножить на    Второе число:1,5\t \n   Результат:   3,75"_s);
}

TEST_F(CalcTest, theSumOfTheSelectedCellsShowsAsTheResult)
{
    // A number, a text, an empty cell and a number: the sum skips the middle two, so 1 + 2,5 gives
    // 3,5.
    fill({{u"1"_s, u"x"_s, {}, u"2,5"_s}});
    // Filled beforehand so that the last check can show that the sum empties the second number.
    setBox("textBox2", u"9"_s);
    drag({0, 0}, {0, 3});
    click("суммаВыделенныхЯчеекToolStripMenuItem");
    EXPECT_EQ(box("textBox5"), u"3,5"_s);
    EXPECT_EQ(box("textBox4"), u"Сумма выделенных ячеек: \t   Результат:   3,5"_s);
    EXPECT_EQ(box("textBox2"), u""_s);
}

TEST_F(CalcTest, theOperandButtonsTakeTheCurrentCellAndInsertWritesTheResult)
{
    fill({{u"10"_s, u"4"_s}, {u"x"_s}});
    grid().setCurrentCell(CellRef{0, 0});
    press("button1");
    EXPECT_EQ(box("textBox1"), u"10"_s);
    EXPECT_EQ(box("textBox4"), u"Первое число: 10\n"_s);

    // The second operand's text joins the first one's in the display, so the two buttons have to
    // be pressed in this order for the full line.
    grid().setCurrentCell(CellRef{0, 1});
    press("button2");
    EXPECT_EQ(box("textBox2"), u"4"_s);
    EXPECT_EQ(box("textBox4"), u"Первое число: 10\t\t Второе число: 4"_s);
    press("button10"); // "Второе число" emptied the result
    EXPECT_EQ(
        t.dialogs.plainMessages(),
        QStringList{u"Выделенная ячейка заполняется только результатом арифметических действий"_s});

    // Brings a result back after the refused insert: 10 / 4 = 2,5. The current cell is then moved,
    // because inserting writes to whichever cell is current at that moment.
    click("делениеToolStripMenuItem");
    grid().setCurrentCell(CellRef{1, 1});
    press("button10");
    EXPECT_EQ(grid().value({1, 1}), CellValue(u"2,5"_s));
    EXPECT_EQ(box("textBox4"), u""_s);
    // The neighbour in the same row keeps its text: just the current cell is written.
    EXPECT_EQ(grid().value({1, 0}), CellValue(u"x"_s));
}

TEST_F(CalcTest, theMemoryPanelShowsItsBoxAndItsKeysWork)
{
    auto *memory = control<QCheckBox>("checkBox1");
    auto *panel = control<QFrame>("panel1");
    memory->click();
    EXPECT_TRUE(panel->isVisible());

    setBox("textBox5", u"10"_s);
    setBox("textBox1", u"3"_s);
    // Each key also writes its value back into the result box, so the presses build on one another
    // while the first number stays 3: 10 + 3 = 13, 13 + 3 = 16, 16 - 3 = 13.
    const std::pair<const char *, QString> keys[]
        = {{"button4", u"13"_s}, {"button4", u"16"_s}, {"button7", u"13"_s}};
    for (const auto &[key, expected] : keys) {
        press(key);
        EXPECT_EQ(box("textBox6"), expected) << key;
        EXPECT_EQ(box("textBox5"), expected) << key;
    }
    // 13 - 13 leaves a "0" in the memory box, which differs from the empty box of a cleared
    // memory.
    setBox("textBox1", u"13"_s);
    press("button7");
    EXPECT_EQ(box("textBox6"), u"0"_s);

    memory->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(box("textBox6"), u"0"_s); // kept while hidden
    memory->setChecked(true);           // a change by the program shows it too
    EXPECT_TRUE(panel->isVisible());

    press("button3"); // М: the result into memory
    // Emptied so that the "0" expected after the recall must come from memory and not be left over
    // from before.
    setBox("textBox5", u""_s);
    press("button5"); // MR
    EXPECT_EQ(box("textBox4"), u"0"_s);
    EXPECT_EQ(box("textBox5"), u"0"_s);
    press("button6"); // MC
    for (const char *name : {"textBox1", "textBox2", "textBox4", "textBox5", "textBox6"}) {
        EXPECT_EQ(box(name), u""_s) << name;
    }
}

TEST_F(CalcTest, copyingACellFillsTheFirstNumber)
{
    // A copy reaches three places: the first number, the display, which serves as the buffer for
    // pasting, and the clipboard.
    fill({{u"7,5"_s, u"2"_s}});
    grid().setCurrentCell(CellRef{0, 0});
    click("копироватьСодержимоеЯчейкиToolStripMenuItem");
    EXPECT_EQ(box("textBox1"), u"7,5"_s);
    EXPECT_EQ(box("textBox4"), u"7,5"_s);
    EXPECT_EQ(t.clipboard.text(), u"7,5"_s); // the grid's rendering stays for other programs

    grid().setCurrentCell(CellRef{0, 1});
    click("копироватьСодержимоеЯчейкиToolStripMenuItem1");
    EXPECT_EQ(box("textBox1"), u"2"_s);
    // Together with the copied 2 this gives 1. The calculation overwrites the display, and with it
    // the copied text that a paste would have used.
    setBox("textBox2", u"0,5"_s);
    click("умножениеToolStripMenuItem");

    // After a calculation the cell paste writes the description.
    const QString description = u"Первое число: 2\t\t\t"
                                u"умножить на    Второе число:0,5\t \n   Результат:   1"_s;
    grid().setCurrentCell(CellRef{0, 0});
    click("вставитьВЯчейкуToolStripMenuItem1");
    EXPECT_EQ(grid().value({0, 0}), CellValue(description));
    EXPECT_FALSE(t.clipboard.isEmpty()); // the context-menu paste leaves the clipboard

    grid().setCurrentCell(CellRef{0, 1});
    click("вставитьВЯчейкуToolStripMenuItem");
    EXPECT_EQ(grid().value({0, 1}), CellValue(description));
    EXPECT_TRUE(t.clipboard.isEmpty()); // the main-menu paste empties it first
}

TEST_F(CalcTest, ctrlXAndCtrlVReachTheTableThroughTheWindow)
{
    fill({{u"42"_s}});
    // Keyboard focus belongs to the active window, so the window is made active before the table's
    // view asks for focus.
    QApplication::setActiveWindow(window.get());
    grid().view()->setFocus();
    grid().setCurrentCell(CellRef{0, 0});
    // The keys go to the widget that has the focus, or to the window itself if none has, and not
    // straight to the grid. This way the test covers the path from the window to the table.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
    testing_support::pressKey(target, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box("textBox1"), u"42"_s); // a cell cut is a copy
    EXPECT_EQ(grid().text({0, 0}), u"42"_s);

    // Only one row was filled, so row 1 is the row for new entries, and the paste must work there
    // too.
    grid().setCurrentCell(CellRef{1, 0});
    testing_support::pressKey(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().text({1, 0}), u"42"_s);
    EXPECT_TRUE(t.clipboard.isEmpty());
}

TEST_F(CalcTest, theHelpListsItsSectionsInOrderAndTheDateGoesIntoTheFirstCell)
{
    click("помощьToolStripMenuItem");
    click("оПрограммеToolStripMenuItem1");
    const QStringList shown = t.dialogs.plainMessages();
    ASSERT_EQ(shown.size(), 2);
    const QString help = shown[0];
    // The help's sections, in order.
    qsizetype at = 0;
    for (const QString &part :
         {u"Меню \"Редактировать\""_s, u"Меню \"Действия с таблицей\""_s, u"Объединение ячеек"_s,
          u"Меню \"Арифметические действия\""_s, u"Операции с памятью"_s, u"MC"_s,
          u"Вставить результат в выбранную ячейку"_s, u"Кнопка \"Найти\""_s}) {
        // Each search starts where the previous part was found, so a section that stands too early
        // is not found and gives -1.
        const qsizetype found = help.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        // After a failed search at keeps its value, so one missing section is reported once and
        // the following ones are still checked from the right place.
        at = std::max(at, found);
    }
    EXPECT_TRUE(shown[1].contains(u"Зоремка"_s));

    fill({{u"a"_s, u"b"_s}});
    drag({0, 0}, {0, 1});
    press("button9");
    // The first selected cell in the grid's order, the block's last in reading order.
    EXPECT_EQ(grid().text({0, 1}), u"19 декабря 2024 г."_s);
    // The drag made this cell the current one, and it keeps its text: with a block selected, the
    // date goes by the selection and not by the current cell.
    EXPECT_EQ(grid().text({0, 0}), u"a"_s);
}

} // namespace
