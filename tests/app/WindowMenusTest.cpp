// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Every window's menus as a person meets them: the menu bar's titles, each menu's entries in
// order with their captions, the keys shown beside them, whether they can be chosen, the fonts
// they are drawn in, the submenus below them; the context menu; and the keys of the window that
// run a menu entry without showing it.

#include "app/MyForm.h"
#include "budget/MyForm2.h"
#include "calc/MyForm3.h"
#include "editor/MyForm1.h"
#include "tests/support/TestServices.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testing_support::TestServices;

namespace {

// Renders a font as family, point size and style, for example "Verdana 10.80 bold". The size has a
// fixed two decimals, so 10.8 reads "10.80" and the expected lists must spell it that way. A font
// sized in pixels has no point size and would read "-1.00".
QString fontOf(const QFont &font)
{
    QString text = font.family() + u' ' + QString::number(font.pointSizeF(), 'f', 2);
    if (font.bold()) {
        text += u" bold"_s;
    }
    if (font.italic()) {
        text += u" italic"_s;
    }
    return text;
}

// One line per entry, "name=caption", indented by its depth; a separator is "-". After the
// caption: [the key shown], (disabled), (hidden), {its own font}, {menu: its menu's own font}.
void listEntries(const QList<QAction *> &entries, int depth, QStringList &lines)
{
    for (const QAction *entry : entries) {
        // Two spaces per level: a menu bar title at depth 1 gets two, its entries at depth 2 get
        // four, their submenus six.
        QString line = QString(depth * 2, u' ');
        // A separator is reduced to its indent and a dash; its name and state are left out, so
        // only its place among its neighbours is compared.
        if (entry->isSeparator()) {
            lines << line + u'-';
            continue;
        }
        // The caption goes in untrimmed, so blank captions stay distinct: an empty one ends at
        // "=", one of a single space ends at "= ". The object name tells apart entries that share
        // a caption.
        line += entry->objectName() + u'=' + entry->text();
        // Only a shortcut set on the entry itself shows here. A key held by a separate QShortcut
        // is reported by menusOf in a "key" line instead. The default text form of toString() is
        // the portable one, so it does not change with the platform.
        if (!entry->shortcut().isEmpty()) {
            line += u" ["_s + entry->shortcut().toString() + u']';
        }
        if (!entry->isEnabled()) {
            line += u" (disabled)"_s;
        }
        if (!entry->isVisible()) {
            line += u" (hidden)"_s;
        }
        // The resolve mask is zero while no attribute of the font was set explicitly. An entry
        // that merely takes the font of its menu therefore gets no braces, and the result does not
        // depend on the desktop's default font.
        if (entry->font().resolveMask() != 0) {
            line += u" {"_s + fontOf(entry->font()) + u'}';
        }
        const QMenu *menu = entry->menu();
        // WA_SetFont is on only for a widget given a font of its own; an inherited font adds
        // nothing. The font belongs to the drop-down, not to the title that opens it, hence the
        // separate "menu:" mark.
        if (menu && menu->testAttribute(Qt::WA_SetFont)) {
            line += u" {menu: "_s + fontOf(menu->font()) + u'}';
        }
        lines << line;
        if (menu) {
            listEntries(menu->actions(), depth + 1, lines);
        }
    }
}

// Takes the whole snapshot compared by the test: menu bars, then the context menu, then the
// window's keys. The keys come last because reading them runs real commands; by then the entries
// are already written down, so a command that changes a caption or a state cannot alter those
// lines.
QStringList menusOf(const QWidget &window)
{
    QStringList lines;
    for (const QMenuBar *bar : window.findChildren<QMenuBar *>()) {
        lines << bar->objectName() + u':';
        listEntries(bar->actions(), 1, lines);
    }
    // The context menu is looked up by its object name. A window without one, such as the main
    // menu, simply gets no such section.
    if (const auto *context = window.findChild<QMenu *>(u"contextMenuStrip1"_s)) {
        lines << context->objectName() + u':';
        listEntries(context->actions(), 1, lines);
    }
    // Which entry a key of the window runs: the one whose command it starts.
    for (QShortcut *key : window.findChildren<QShortcut *>(Qt::FindDirectChildrenOnly)) {
        // Starts empty for each key, so that a line lists only the entries this key triggered.
        QStringList run;
        std::vector<QMetaObject::Connection> spies;
        for (QAction *entry : window.findChildren<QAction *>()) {
            // Every entry is watched, not just the expected one, so a key that runs a wrong entry
            // or several at once shows up in the line. The lambda holds a reference to the local
            // list, which is why the connections must be cut before this pass of the loop ends.
            spies.push_back(QObject::connect(entry, &QAction::triggered, entry,
                                             [&run, entry] { run << entry->objectName(); }));
        }
        // Emitting the signal directly needs no shown window, focus or key press. The commands it
        // starts really run, including any dialog they open, so the caller must have scripted
        // answers ready.
        emit key->activated();
        for (const QMetaObject::Connection &spy : spies) {
            // Without this a later key would also call the earlier lambdas, whose list no longer
            // exists.
            QObject::disconnect(spy);
        }
        // Several entries are joined with commas. If the key triggers no entry, the line ends
        // after "runs ", which still differs from a line that names one.
        lines << u"key "_s + key->key().toString() + u" runs "_s + run.join(u", "_s);
    }
    return lines;
}

// No context menu and no key lines are listed, so adding either to this window fails the test
// until it is added here.
const QStringList mainMenuMenus = {
    u"menuStrip1:"_s,
    u"  файлToolStripMenuItem=Файл"_s,
    u"    закрытьToolStripMenuItem=Закрыть"_s,
};

// The three menu bar titles carry their own bold fonts, while the entries below them carry none.
// The closing key line belongs to a QShortcut: the save entry itself shows no "[Ctrl+S]".
const QStringList editorMenus = {
    u"menuStrip1:"_s,
    u"  файлToolStripMenuItem=Файл {Segoe UI 13.15 bold}"_s,
    u"    возвратВОсновноеМенюToolStripMenuItem=Возврат в основное меню"_s,
    u"    окрытьToolStripMenuItem=Открыть"_s,
    u"    сохранитьToolStripMenuItem=Сохранить"_s,
    u"    закрытьToolStripMenuItem1=Закрыть"_s,
    u"    печатьToolStripMenuItem=Печать"_s,
    u"  редактироватьToolStripMenuItem=Редактировать {Verdana 10.80 bold}"_s,
    u"    шрифтToolStripMenuItem=Шрифт"_s,
    u"    выделениеТекстаToolStripMenuItem=Выделение текста цветом"_s,
    u"      другиеЦветаВыделенияToolStripMenuItem=Другие цвета выделения"_s,
    u"    цветШрифтаToolStripMenuItem=Цвет шрифта"_s,
    u"      другиеЦветаШрифтаToolStripMenuItem=Другие цвета шрифта"_s,
    u"    -"_s,
    u"    положениеАбзацаToolStripMenuItem=Положение абзаца"_s,
    u"      абзацСлеваToolStripMenuItem=Абзац слева"_s,
    u"      абзацСправаToolStripMenuItem=Абзац справа"_s,
    u"      абзацПоЦентруToolStripMenuItem=Абзац по центру"_s,
    u"    копироватьToolStripMenuItem=Копировать"_s,
    u"    вырезатьToolStripMenuItem=Вырезать"_s,
    u"    вставитьToolStripMenuItem=Вставить"_s,
    u"    отменитьToolStripMenuItem=Отменить"_s,
    u"    -"_s,
    u"    выделитьВсёToolStripMenuItem=Выделить всё"_s,
    u"    просмотрPDFФайловToolStripMenuItem="_s,
    u"    toolStripMenuItem2= "_s,
    u"  ДополнительноToolStripMenuItem=Дополнительно {Verdana 10.80 bold}"_s,
    u"    помощьToolStripMenuItem=Краткое описание возможностей программы"_s,
    u"    оПрограммеToolStripMenuItem1=О программе"_s,
    u"contextMenuStrip1:"_s,
    u"  возвратВОсновноеМенюToolStripMenuItem1=Возврат в основное меню"_s,
    u"  шрифтToolStripMenuItem1=Шрифт"_s,
    u"  выделениеТнкстаToolStripMenuItem=Выделение текста"_s,
    u"  цветШрифтаToolStripMenuItem1=Цвет шрифта"_s,
    u"  копироватьToolStripMenuItem1=Копировать"_s,
    u"  выреToolStripMenuItem=Вырезать"_s,
    u"  затьToolStripMenuItem=Вставить"_s,
    u"  отменитьToolStripMenuItem1=Отменить"_s,
    u"key Ctrl+S runs сохранитьToolStripMenuItem"_s,
};

// Here the drop-downs have the font and the titles do not, hence "{menu: ...}" on each title.
// Spaces inside captions count: the entry for pasting a cell has two before its last word in the
// menu bar but one in the context menu.
const QStringList budgetMenus = {
    u"menuStrip1:"_s,
    u"  файлToolStripMenuItem=Файл {menu: Segoe UI 13.77}"_s,
    u"    вернутьсяВМенюToolStripMenuItem=Возврат в основное меню"_s,
    u"    открытьToolStripMenuItem=Открыть"_s,
    u"    сохранитьToolStripMenuItem=Сохранить"_s,
    u"    закрытьПрограммуToolStripMenuItem=Закрыть"_s,
    u"    печатьЭкраннойЧастиТаблицыToolStripMenuItem=Печать таблицы"_s,
    u"  редактироватьToolStripMenuItem=Редактировать {menu: Segoe UI 13.77}"_s,
    u"    копироватьЯчейкуToolStripMenuItem=Копировать данные из  ячейки"_s,
    u"    вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem=Вставить данные из скопированной  ячейки"_s,
    u"    копироватьToolStripMenuItem=Копировать ряд"_s,
    u"    вставитьToolStripMenuItem=Вставить скопированный ряд в таблицу"_s,
    u"    добавитьРядToolStripMenuItem=Добавить ряд"_s,
    u"    скрытьРядToolStripMenuItem=Скрыть ряд"_s,
    u"    показатьВсюТаблицуToolStripMenuItem=Показать всю таблицу"_s,
    u"  действияСТаблицейToolStripMenuItem=Действия с таблицей {menu: Segoe UI 13.77}"_s,
    u"    шрифтToolStripMenuItem=Шрифт"_s,
    u"    выделитьЯчейкуToolStripMenuItem=Выделить ячейку"_s,
    u"    toolStripMenuItem2=Отмена выделения ячейки"_s,
    u"    предварительныйПросмотрТаблицыToolStripMenuItem=Предварительный просмотр таблицы"_s,
    u"    toolStripMenuItem4= "_s,
    u"    toolStripMenuItem3= "_s,
    u"    необратимыеИзмененияТаблицыToolStripMenuItem=Необратимые изменения таблицы"_s,
    u"      очиститьОдинРядToolStripMenuItem1=Очистить один ряд"_s,
    u"      удалитьРядToolStripMenuItem=Удалить ряд"_s,
    u"      очиститьВСЮТаблицуToolStripMenuItem=Очистить ВСЮ таблицу"_s,
    u"  оПрограммеToolStripMenuItem=Дополнительно {menu: Segoe UI 13.77}"_s,
    u"    помощьToolStripMenuItem=Краткое описание возможностей программы"_s,
    u"    оПрограммеToolStripMenuItem1=О программе"_s,
    u"contextMenuStrip1:"_s,
    u"  копироватьЯчейкуToolStripMenuItem1=Копировать данные из  ячейки"_s,
    u"  вставитьИзСкопированнойЯчейкиToolStripMenuItem=Вставить данные из скопированной ячейки"_s,
    u"  копироватьРядToolStripMenuItem=Копировать ряд {Segoe UI 11.27}"_s,
    u"  вставитьСкопированныйРядВТаблицуToolStripMenuItem=Вставить скопированный ряд в таблицу"_s,
    u"  скрытьРядToolStripMenuItem1=Скрыть ряд"_s,
    u"  показатьВсюТаблицуToolStripMenuItem1=Показать всю таблицу"_s,
    u"  шрифтToolStripMenuItem1=Шрифт"_s,
    u"  выделитьЯчейкуToolStripMenuItem1=Выделить ячейку"_s,
    u"  отменаВыделенияЯчейкиToolStripMenuItem=Отмена выделения ячейки"_s,
};

// A blank title of two spaces stands between two menus of the bar, and some captions begin with a
// space; both must be kept exactly. "О программе" is both a title and an entry under it, told
// apart by name and indent.
const QStringList calculationMenus = {
    u"menuStrip1:"_s,
    u"  файлToolStripMenuItem=Файл"_s,
    u"    вернутьсяВМенюToolStripMenuItem=Возврат в основное меню"_s,
    u"    открытьToolStripMenuItem=Открыть"_s,
    u"    сохранитьToolStripMenuItem=Сохранить"_s,
    u"    закрытьToolStripMenuItem=Закрыть программу"_s,
    u"    печатьToolStripMenuItem=Печать таблицы"_s,
    u"  toolStripMenuItem1=  "_s,
    u"  редактироватьToolStripMenuItem=Редактировать"_s,
    u"    копироватьСодержимоеЯчейкиToolStripMenuItem=Копировать содержимое ячейки"_s,
    u"    вставитьВЯчейкуToolStripMenuItem=Вставить в ячейку"_s,
    u"    копироватьРядToolStripMenuItem=Копировать ряд"_s,
    u"    вставитьСкопированныйРядВТаблицуToolStripMenuItem=Вставить скопированный ряд в таблицу"_s,
    u"    скрытьРядToolStripMenuItem=Скрыть ряд"_s,
    u"    показатьВсюТаблицуToolStripMenuItem=Показать всю таблицу"_s,
    u"    предварительныйПросмотрТаблицыToolStripMenuItem=Предварительный просмотр таблицы"_s,
    u"  действияСТаблицейToolStripMenuItem=Действия с таблицей"_s,
    u"    добавитьРядToolStripMenuItem=Добавить ряд"_s,
    u"    добавитьКолонкуToolStripMenuItem=Добавить колонку"_s,
    u"    шрифтToolStripMenuItem=Шрифт"_s,
    u"    выделитьЯчейкуToolStripMenuItem=Выделить ячейку"_s,
    u"      выделениеЯчейкиToolStripMenuItem=Выделение ячейки"_s,
    u"      отменитьВыделениеToolStripMenuItem= Отменить выделение ячейки"_s,
    u"    объединитToolStripMenuItem=Объединение ячеек"_s,
    u"    toolStripMenuItem2= "_s,
    u"    нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem=НЕОБРАТИМЫЕ ИЗМЕНЕНИЯ ТАБЛИЦЫ {Times New Roman 13.77 bold}"_s,
    u"      очиститьОдинРядToolStripMenuItem=Очистить один ряд"_s,
    u"      удалитьРядToolStripMenuItem=Удалить ряд"_s,
    u"      удалитьКолонкуToolStripMenuItem=Удалить колонку"_s,
    u"      очиститьВсёToolStripMenuItem=Очистить всю таблицу"_s,
    u"  арифметическиеДействияToolStripMenuItem=Арифметические действия"_s,
    u"    сложениеToolStripMenuItem=Сложение"_s,
    u"    вычитаниеToolStripMenuItem=Вычитание"_s,
    u"    умножениеToolStripMenuItem=Умножение"_s,
    u"    делениеToolStripMenuItem=Деление"_s,
    u"    квадратЧислаToolStripMenuItem=Квадрат числа"_s,
    u"    кореньКвадратныйИзЧислаToolStripMenuItem=Корень квадратный из числа"_s,
    u"    суммаВыделенныхЯчеекToolStripMenuItem=Сумма выделенных ячеек"_s,
    u"  оПрограммеToolStripMenuItem=О программе"_s,
    u"    помощьToolStripMenuItem=Краткое описание возможностей программы"_s,
    u"    оПрограммеToolStripMenuItem1=О программе"_s,
    u"contextMenuStrip1:"_s,
    u"  копироватьСодержимоеЯчейкиToolStripMenuItem1=Копировать содержимое ячейки"_s,
    u"  вставитьВЯчейкуToolStripMenuItem1=Вставить в ячейку"_s,
    u"  копироватьРядToolStripMenuItem1=Копировать ряд"_s,
    u"  вставитьСкопированныйРядВТаблицуToolStripMenuItem1=Вставить скопированный ряд в таблицу"_s,
    u"  скрытьРядToolStripMenuItem1=Скрыть ряд"_s,
    u"  показатьВсюТаблицуToolStripMenuItem1=Показать всю таблицу"_s,
    u"  добавитьРядToolStripMenuItem1=Добавить ряд"_s,
    u"  шрифтToolStripMenuItem1=Шрифт"_s,
    u"  выделениеЯчейкиToolStripMenuItem1=Выделение ячейки"_s,
    u"  отменитьВыделениеЯчейкиToolStripMenuItem= Отменить выделение ячейки"_s,
};

// One window under test. The window is made inside the test body, from that test's own services,
// not when the parameters are listed.
struct WindowMenus
{
    // Also becomes the last part of the test's name, so it must be unique in the suite and hold
    // only letters, digits or underscores.
    const char *name;
    // Returns a new window that the caller owns.
    std::function<toolkit::Form *(toolkit::Services &)> make;
    // The complete expected result of menusOf, line by line.
    QStringList menus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowMenus. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const WindowMenus &w, std::ostream *os)
{
    *os << w.name;
}

class EveryWindow : public testing::TestWithParam<WindowMenus>
{ };

TEST_P(EveryWindow, menusHoldTheirEntriesInOrder)
{
    // Declared before the window so that it is destroyed after it: the window is built on these
    // services.
    TestServices t;
    // Must be queued before menusOf activates the keys, as Ctrl+S in the editor starts its save
    // command. Windows without keys leave the answers unused, and the test does not check that the
    // script was used up.
    t.dialogs.cancelFile().cancelFile(); // what a key's command may ask
    std::unique_ptr<toolkit::Form> window(GetParam().make(t.services));
    // Compares the full lists, so a missing, extra, renamed or moved entry fails, as does a
    // changed font or state.
    EXPECT_EQ(menusOf(*window), GetParam().menus);
}

// Yields one test per window, such as
// "WindowMenus/EveryWindow.menusHoldTheirEntriesInOrder/Editor". A further window needs its
// expected list above and a line here.
INSTANTIATE_TEST_SUITE_P(
    WindowMenus, EveryWindow,
    testing::Values(
        WindowMenus{"MainMenu", [](toolkit::Services &s) { return new MyForm(s); }, mainMenuMenus},
        WindowMenus{"Editor", [](toolkit::Services &s) { return new MyForm1(s); }, editorMenus},
        WindowMenus{"Budget", [](toolkit::Services &s) { return new MyForm2(s); }, budgetMenus},
        WindowMenus{"Calculation", [](toolkit::Services &s) { return new MyForm3(s); },
                    calculationMenus}),
    [](const testing::TestParamInfo<WindowMenus> &info) { return std::string(info.param.name); });

} // namespace
