// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window itself: its start state, the wiring of every item and button, the
// calculator and memory through the window's boxes and menu, the copy buffer that the display
// doubles as, the help and About messages and the date button.

#include "tests/calc/CalcTestWindow.h"

#include "tests/support/Keys.h"

#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTableView>

using namespace Qt::StringLiterals;
using toolkit::CellRef;
using toolkit::CellValue;

namespace {

// QObject::isSignalConnected is protected; a pointer to it taken through a derived class is not.
struct SignalPeek : QObject
{
    using QObject::isSignalConnected;
};
bool isConnected(const QObject *object, const QMetaMethod &signal)
{
    constexpr auto connected = &SignalPeek::isSignalConnected;
    return (object->*connected)(signal);
}

TEST_F(CalcTest, aNewWindowShowsAnEmptyTableAndEmptyBoxes)
{
    EXPECT_EQ(window->windowTitle(), u" Таблица"_s);
    EXPECT_EQ(grid().columnCount(), 18);
    for (int column = 0; column < 18; ++column) {
        EXPECT_EQ(grid().column(column).header, u""_s);
    }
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

TEST_F(CalcTest, everyItemAndButtonRunsItsCommand)
{
    // Items that only open a submenu, and the blank spacers, have no command.
    const QStringList noCommand = {u"файлToolStripMenuItem"_s,
                                   u"редактироватьToolStripMenuItem"_s,
                                   u"действияСТаблицейToolStripMenuItem"_s,
                                   u"нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem"_s,
                                   u"арифметическиеДействияToolStripMenuItem"_s,
                                   u"оПрограммеToolStripMenuItem"_s,
                                   u"toolStripMenuItem1"_s,
                                   u"toolStripMenuItem2"_s};
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    int items = 0;
    for (QAction *item : window->findChildren<QAction *>()) {
        if (item->objectName().isEmpty() || noCommand.contains(item->objectName())) {
            continue;
        }
        ++items;
        EXPECT_TRUE(isConnected(item, triggered)) << item->objectName().toStdString();
    }
    EXPECT_EQ(items, 31 + 10 + 1); // main menu, context menu, "Выделить ячейку"

    const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
    QStringList buttons;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        EXPECT_TRUE(isConnected(button, clicked)) << button->objectName().toStdString();
        buttons << button->objectName();
    }
    buttons.sort();
    EXPECT_EQ(buttons,
              (QStringList{u"button1"_s, u"button10"_s, u"button2"_s, u"button3"_s, u"button4"_s,
                           u"button5"_s, u"button6"_s, u"button7"_s, u"button8"_s, u"button9"_s}));
    EXPECT_EQ(control<QPushButton>("button3")->text(), u"М"_s); // Cyrillic Em
    EXPECT_EQ(control<QPushButton>("button4")->text(), u"М+"_s);
    EXPECT_EQ(control<QPushButton>("button7")->text(), u"M-"_s); // Latin M
}

TEST_F(CalcTest, theContextMenuOffersItsItemsInOrder)
{
    QStringList captions;
    for (QAction *item : control<QMenu>("contextMenuStrip1")->actions()) {
        captions << item->text();
    }
    EXPECT_EQ(captions,
              (QStringList{u"Копировать содержимое ячейки"_s, u"Вставить в ячейку"_s,
                           u"Копировать ряд"_s, u"Вставить скопированный ряд в таблицу"_s,
                           u"Скрыть ряд"_s, u"Показать всю таблицу"_s, u"Добавить ряд"_s,
                           u"Шрифт"_s, u"Выделение ячейки"_s, u" Отменить выделение ячейки"_s}));
}

struct WindowCase
{
    const char *name;
    QString first;
    QString second;
    const char *item;
    QString display;
    QString result;
    QStringList messages;
};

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
    fill({{u"1"_s, u"x"_s, {}, u"2,5"_s}});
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

    grid().setCurrentCell(CellRef{0, 1});
    press("button2");
    EXPECT_EQ(box("textBox2"), u"4"_s);
    EXPECT_EQ(box("textBox4"), u"Первое число: 10\t\t Второе число: 4"_s);
    press("button10"); // "Второе число" emptied the result
    EXPECT_EQ(
        t.dialogs.plainMessages(),
        QStringList{u"Выделенная ячейка заполняется только результатом арифметических действий"_s});

    click("делениеToolStripMenuItem");
    grid().setCurrentCell(CellRef{1, 1});
    press("button10");
    EXPECT_EQ(grid().value({1, 1}), CellValue(u"2,5"_s));
    EXPECT_EQ(box("textBox4"), u""_s);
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
    const std::pair<const char *, QString> keys[]
        = {{"button4", u"13"_s}, {"button4", u"16"_s}, {"button7", u"13"_s}};
    for (const auto &[key, expected] : keys) {
        press(key);
        EXPECT_EQ(box("textBox6"), expected) << key;
        EXPECT_EQ(box("textBox5"), expected) << key;
    }
    setBox("textBox1", u"13"_s);
    press("button7");
    EXPECT_EQ(box("textBox6"), u"0"_s);

    memory->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(box("textBox6"), u"0"_s); // kept while hidden
    memory->setChecked(true);           // a change by the program shows it too
    EXPECT_TRUE(panel->isVisible());

    press("button3"); // М: the result into memory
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
    fill({{u"7,5"_s, u"2"_s}});
    grid().setCurrentCell(CellRef{0, 0});
    click("копироватьСодержимоеЯчейкиToolStripMenuItem");
    EXPECT_EQ(box("textBox1"), u"7,5"_s);
    EXPECT_EQ(box("textBox4"), u"7,5"_s);
    EXPECT_EQ(t.clipboard.text(), u"7,5"_s); // the grid's rendering stays for other programs

    grid().setCurrentCell(CellRef{0, 1});
    click("копироватьСодержимоеЯчейкиToolStripMenuItem1");
    EXPECT_EQ(box("textBox1"), u"2"_s);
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
    QApplication::setActiveWindow(window.get());
    grid().view()->setFocus();
    grid().setCurrentCell(CellRef{0, 0});
    QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
    testing_support::pressKey(target, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box("textBox1"), u"42"_s); // a cell cut is a copy
    EXPECT_EQ(grid().text({0, 0}), u"42"_s);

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
        const qsizetype found = help.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        at = std::max(at, found);
    }
    EXPECT_TRUE(shown[1].contains(u"Зоремка"_s));

    fill({{u"a"_s, u"b"_s}});
    drag({0, 0}, {0, 1});
    press("button9");
    // The first selected cell in the grid's order, the block's last in reading order.
    EXPECT_EQ(grid().text({0, 1}), u"19 декабря 2024 г."_s);
    EXPECT_EQ(grid().text({0, 0}), u"a"_s);
}

} // namespace
