// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget window's layout: every control, colour, font and position at design scale (the
// design character cell is 12 × 23), the menus, the grid's columns and styles, and the wiring of
// every item, button and event to its handler.

#include "budget/MyForm2.h"

#include "budget/BudgetCalculation.h"
#include "resources/Resources.h"
#include "tables/KeyPreview.h"
#include "tables/TableCommands.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/FocusKeys.h"
#include "toolkit/Fonts.h"
#include "toolkit/Guard.h"
#include "toolkit/KeypadDecimal.h"
#include "toolkit/MenuColours.h"
#include "toolkit/MenuTable.h"
#include "toolkit/Services.h"
#include "toolkit/WholeText.h"
#include "toolkit/grid/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

using toolkit::makeFont;

// The desktop's system colours the window names.
QColor systemColor(QPalette::ColorRole role)
{
    // A default-constructed QPalette is the application's palette. The Active group is named so
    // that the colours do not depend on whether the window has the focus. They are read once,
    // while the grid is built.
    return QPalette().color(QPalette::Active, role);
}

// Where the design gives a background, the text colour that goes with it is given too: a dark
// desktop theme would write its own light text on it.
const QString popupButtonStyle = u"QPushButton { background: LightSkyBlue; color: black; "
                                 "border: 1px solid "
                                 "#7a9bb0; } QPushButton:hover { border: 1px solid black; } "
                                 "QPushButton:pressed { background: #a9d4ee; }"_s;

// The window's font, which the grid's cells and row headers take too.
QFont windowFont()
{
    // The size is fractional on purpose of matching the design; makeFont's last argument here
    // makes the font bold.
    return makeFont(u"Times New Roman"_s, 11.89565, true);
}

// A control at its design place, named after its field.
void place(const MyForm2 &window, QWidget *widget, const char *name, int x, int y, int width,
           int height)
{
    widget->setObjectName(QString::fromUtf8(name));
    // The four numbers are design units that scaled turns into real ones, so the window's font and
    // design cell have to be set before the first call. Passing raw pixels here would put a
    // control out of step with its neighbours.
    widget->setGeometry(window.scaled(x, y, width, height));
}

} // namespace

// Builds the window in dependent steps: font and design cell first, then the menus and controls,
// then the focus and stacking rules that need all of them, then the commands that take pointers to
// them, and last the signals that reach the commands. A step moved ahead of what it uses would
// work with fields that are still null.
void MyForm2::InitializeComponent()
{
    setObjectName(u"MyForm2"_s);
    // Set before the builders, because the title is read back later as the grid's accessible name
    // and as the name of the print document.
    setWindowTitle(u"Таблица \"Бюджет\""_s);
    setWindowIcon(resources::budgetIcon());
    // Set while the window is still hidden: changing a window flag on a visible Qt widget hides it
    // until it is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFont(windowFont());
    setDesignCell(QSize(12, 23));
    QPalette palette = this->palette();
    // Only the Window role changes, in a copy of the palette that is then set back; the other
    // roles keep the desktop's colours, which is why the labels and value fields below name their
    // own.
    palette.setColor(QPalette::Window, QColor(u"LightBlue"_s));
    setPalette(palette);
    setAutoFillBackground(true);

    buildMenus();
    buildContextMenu();
    buildControls();
    buildGrid();
    buildKeyboardPaths();
    resize(scaled(QSize(1468, 779)));
    // The controls have fixed positions and no layout to move them, so the size just set is
    // frozen. Resizing would only uncover empty background or cut controls off.
    setFixedSize(size());
    // Needs the controls, the grid and the menu actions to exist: the settings copy their
    // pointers, and an earlier call would copy null ones.
    buildCommands();
    // Comes after buildCommands, so a click or a change of the limit text always finds the command
    // objects in place.
    wire();
}

void MyForm2::buildMenus()
{
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(u"menuStrip1"_s);
    // The top-level items are bold; the items below them keep the strip's own font.
    const QFont stripFont = makeFont(u"Segoe UI"_s, 13.77391);
    menuStrip1->setFont(makeFont(u"Segoe UI"_s, 13.14783, true));
    // The strip must stay tall enough for the date button and the date picker that lie over it:
    // they start at 5 and end at 34 and 35, within the 38 design units.
    menuStrip1->setFixedHeight(sy(38));
    // The text colour is fixed together with the light background, so that a dark desktop theme
    // cannot put light text on it.
    menuStrip1->setStyleSheet(u"QMenuBar { background: PaleTurquoise; }"
                              "QMenuBar::item { background: transparent; color: black; }"
                              "QMenuBar::item:selected { background: #b8f0f0; }"_s);
    setMenuBar(menuStrip1);

    using Window = MyForm2;
    // A plain entry gives its caption, its object name, the field that receives the action and the
    // handler. Filling the fields matters beyond the menu, since buildCommands reads four of them
    // for the key routes. The handlers are given as member pointers, so their Cyrillic names never
    // have to be read by moc. The two entries captioned with a single space have no handler, and
    // the nested submenu of irreversible changes carries its own colours.
    toolkit::addMenuEntries<Window>(
        menuStrip1, this, m_services.dialogs,
        {
            {.text = u"Файл"_s,
             .name = u"файлToolStripMenuItem"_s,
             .menuFont = stripFont,
             .menu = &файлToolStripMenuItem,
             .submenu =
                 {
                     {u"Возврат в основное меню"_s, u"вернутьсяВМенюToolStripMenuItem"_s,
                      &вернутьсяВМенюToolStripMenuItem,
                      &Window::вернутьсяВМенюToolStripMenuItem_Click},
                     {u"Открыть"_s, u"открытьToolStripMenuItem"_s, &открытьToolStripMenuItem,
                      &Window::открытьToolStripMenuItem_Click},
                     {u"Сохранить"_s, u"сохранитьToolStripMenuItem"_s, &сохранитьToolStripMenuItem,
                      &Window::сохранитьToolStripMenuItem_Click},
                     {u"Закрыть"_s, u"закрытьПрограммуToolStripMenuItem"_s,
                      &закрытьПрограммуToolStripMenuItem,
                      &Window::закрытьПрограммуToolStripMenuItem_Click},
                     {u"Печать таблицы"_s, u"печатьЭкраннойЧастиТаблицыToolStripMenuItem"_s,
                      &печатьЭкраннойЧастиТаблицыToolStripMenuItem,
                      &Window::печатьЭкраннойЧастиТаблицыToolStripMenuItem_Click},
                 }},
            {.text = u"Редактировать"_s,
             .name = u"редактироватьToolStripMenuItem"_s,
             .menuFont = stripFont,
             .menu = &редактироватьToolStripMenuItem,
             .submenu =
                 {
                     {u"Копировать данные из  ячейки"_s, u"копироватьЯчейкуToolStripMenuItem"_s,
                      &копироватьЯчейкуToolStripMenuItem,
                      &Window::копироватьЯчейкуToolStripMenuItem_Click},
                     {u"Вставить данные из скопированной  ячейки"_s,
                      u"вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem"_s,
                      &вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem,
                      &Window::вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem_Click},
                     {u"Копировать ряд"_s, u"копироватьToolStripMenuItem"_s,
                      &копироватьToolStripMenuItem, &Window::копироватьToolStripMenuItem_Click},
                     {u"Вставить скопированный ряд в таблицу"_s, u"вставитьToolStripMenuItem"_s,
                      &вставитьToolStripMenuItem, &Window::вставитьToolStripMenuItem_Click},
                     {u"Добавить ряд"_s, u"добавитьРядToolStripMenuItem"_s,
                      &добавитьРядToolStripMenuItem, &Window::добавитьРядToolStripMenuItem_Click},
                     {u"Скрыть ряд"_s, u"скрытьРядToolStripMenuItem"_s, &скрытьРядToolStripMenuItem,
                      &Window::скрытьРядToolStripMenuItem_Click},
                     {u"Показать всю таблицу"_s, u"показатьВсюТаблицуToolStripMenuItem"_s,
                      &показатьВсюТаблицуToolStripMenuItem,
                      &Window::показатьВсюТаблицуToolStripMenuItem_Click},
                 }},
            {.text = u"Действия с таблицей"_s,
             .name = u"действияСТаблицейToolStripMenuItem"_s,
             .menuFont = stripFont,
             .menu = &действияСТаблицейToolStripMenuItem,
             .submenu =
                 {
                     {u"Шрифт"_s, u"шрифтToolStripMenuItem"_s, &шрифтToolStripMenuItem,
                      &Window::шрифтToolStripMenuItem_Click},
                     {u"Выделить ячейку"_s, u"выделитьЯчейкуToolStripMenuItem"_s,
                      &выделитьЯчейкуToolStripMenuItem,
                      &Window::выделитьЯчейкуToolStripMenuItem_Click},
                     {u"Отмена выделения ячейки"_s, u"toolStripMenuItem2"_s, &toolStripMenuItem2,
                      &Window::toolStripMenuItem2_Click},
                     {u"Предварительный просмотр таблицы"_s,
                      u"предварительныйПросмотрТаблицыToolStripMenuItem"_s,
                      &предварительныйПросмотрТаблицыToolStripMenuItem,
                      &Window::предварительныйПросмотрТаблицыToolStripMenuItem_Click},
                     {u" "_s, u"toolStripMenuItem4"_s, &toolStripMenuItem4},
                     {u" "_s, u"toolStripMenuItem3"_s, &toolStripMenuItem3},
                     {.text = u"Необратимые изменения таблицы"_s,
                      .name = u"необратимыеИзмененияТаблицыToolStripMenuItem"_s,
                      .colours = toolkit::EntryColours{QColor(u"LightGray"_s),
                                                       QColor(u"Firebrick"_s)},
                      .menu = &необратимыеИзмененияТаблицыToolStripMenuItem,
                      .submenu =
                          {
                              {u"Очистить один ряд"_s, u"очиститьОдинРядToolStripMenuItem1"_s,
                               &очиститьОдинРядToolStripMenuItem1,
                               &Window::очиститьОдинРядToolStripMenuItem1_Click},
                              {u"Удалить ряд"_s, u"удалитьРядToolStripMenuItem"_s,
                               &удалитьРядToolStripMenuItem,
                               &Window::удалитьРядToolStripMenuItem_Click},
                              {u"Очистить ВСЮ таблицу"_s, u"очиститьВСЮТаблицуToolStripMenuItem"_s,
                               &очиститьВСЮТаблицуToolStripMenuItem,
                               &Window::очиститьВСЮТаблицуToolStripMenuItem_Click},
                          }},
                 }},
            {.text = u"Дополнительно"_s,
             .name = u"оПрограммеToolStripMenuItem"_s,
             .menuFont = stripFont,
             .menu = &оПрограммеToolStripMenuItem,
             .submenu =
                 {
                     {u"Краткое описание возможностей программы"_s, u"помощьToolStripMenuItem"_s,
                      &помощьToolStripMenuItem, &Window::помощьToolStripMenuItem_Click},
                     {u"О программе"_s, u"оПрограммеToolStripMenuItem1"_s,
                      &оПрограммеToolStripMenuItem1, &Window::оПрограммеToolStripMenuItem1_Click},
                 }},
        });
}

void MyForm2::buildContextMenu()
{
    // One menu serves two places: the grid's table view and textBox4 both pop it up. The window is
    // its parent and deletes it.
    contextMenuStrip1 = new QMenu(this);
    contextMenuStrip1->setObjectName(u"contextMenuStrip1"_s);
    using Window = MyForm2;
    // These entries have fields and handlers of their own, though they run the same table commands
    // as the menu bar; only the cell paste passes a different source. The copy-row entry is
    // written with named members because it alone sets a font, which the short positional form of
    // the others leaves out.
    toolkit::addMenuEntries<Window>(
        contextMenuStrip1, this, m_services.dialogs,
        {
            {u"Копировать данные из  ячейки"_s, u"копироватьЯчейкуToolStripMenuItem1"_s,
             &копироватьЯчейкуToolStripMenuItem1,
             &Window::копироватьЯчейкуToolStripMenuItem1_Click},
            {u"Вставить данные из скопированной ячейки"_s,
             u"вставитьИзСкопированнойЯчейкиToolStripMenuItem"_s,
             &вставитьИзСкопированнойЯчейкиToolStripMenuItem,
             &Window::вставитьИзСкопированнойЯчейкиToolStripMenuItem_Click},
            {.text = u"Копировать ряд"_s,
             .name = u"копироватьРядToolStripMenuItem"_s,
             .item = &копироватьРядToolStripMenuItem,
             .handler = &Window::копироватьРядToolStripMenuItem_Click,
             .font = makeFont(u"Segoe UI"_s, 11.26957)},
            {u"Вставить скопированный ряд в таблицу"_s,
             u"вставитьСкопированныйРядВТаблицуToolStripMenuItem"_s,
             &вставитьСкопированныйРядВТаблицуToolStripMenuItem,
             &Window::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click},
            {u"Скрыть ряд"_s, u"скрытьРядToolStripMenuItem1"_s, &скрытьРядToolStripMenuItem1,
             &Window::скрытьРядToolStripMenuItem1_Click},
            {u"Показать всю таблицу"_s, u"показатьВсюТаблицуToolStripMenuItem1"_s,
             &показатьВсюТаблицуToolStripMenuItem1,
             &Window::показатьВсюТаблицуToolStripMenuItem1_Click},
            {u"Шрифт"_s, u"шрифтToolStripMenuItem1"_s, &шрифтToolStripMenuItem1,
             &Window::шрифтToolStripMenuItem1_Click},
            {u"Выделить ячейку"_s, u"выделитьЯчейкуToolStripMenuItem1"_s,
             &выделитьЯчейкуToolStripMenuItem1, &Window::выделитьЯчейкуToolStripMenuItem1_Click},
            {u"Отмена выделения ячейки"_s, u"отменаВыделенияЯчейкиToolStripMenuItem"_s,
             &отменаВыделенияЯчейкиToolStripMenuItem,
             &Window::отменаВыделенияЯчейкиToolStripMenuItem_Click},
        });
}

void MyForm2::buildControls()
{
    // Positions are design client coordinates, the menu strip's included: the date button and
    // picker lie over the menu strip's right end. So the controls are the window's own children
    // and the central widget is only the background.
    auto *client = new QWidget(this);
    client->setObjectName(u"clientArea"_s);
    setCentralWidget(client);

    button4 = new QPushButton(u"Дата:"_s, this);
    // The button ends at 1047 + 75 = 1122, six design units before the date picker at 1128. Both
    // share the top edge 5 over the menu strip, so they should be moved together.
    place(*this, button4, "button4", 1047, 5, 75, 29);
    button4->setStyleSheet(popupButtonStyle);

    statusStrip1 = new QStatusBar(this);
    statusStrip1->setObjectName(u"statusStrip1"_s);
    // The bar takes the lowest 22 of the window's 779 design units and so starts at 757. The grid
    // ends at 116 + 638 = 754, which leaves three units between them; a taller bar would cover the
    // grid's last line.
    statusStrip1->setFixedHeight(sy(22));
    // The window has a fixed size, so a grip would offer a resize that cannot happen.
    statusStrip1->setSizeGripEnabled(false);
    setStatusBar(statusStrip1);

    button2 = new QPushButton(u"Итоговая сумма:"_s, this);
    place(*this, button2, "button2", 12, 54, 201, 37);
    button2->setStyleSheet(u"QPushButton { background: MediumBlue; color: PapayaWhip; "
                           "border: 1px solid navy; padding: 2px; }"_s);

    textBox4 = new QPlainTextEdit(this);
    place(*this, textBox4, "textBox4", 880, 2, 140, 35);
    textBox4->setFont(makeFont(u"Times New Roman"_s, 16.27826, true));
    // Never shown by this layout: the field is handed to the table commands as their copy buffer.
    // It is also left out of the tab order, so the focus does not stop on it.
    textBox4->setVisible(false);
    // With this policy Qt emits a signal instead of opening the editor's own menu, and the
    // connection below answers it with the shared context menu.
    textBox4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(textBox4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenuStrip1->popup(textBox4->mapToGlobal(at)); });

    dateTimePicker1
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Short, this);
    place(*this, dateTimePicker1, "dateTimePicker1", 1128, 5, 209, 30);

    button1 = new QPushButton(u"Найти:"_s, this);
    place(*this, button1, "button1", 1199, 41, 96, 33);
    button1->setStyleSheet(popupButtonStyle);

    textBox12 = new QLineEdit(this);
    // The lowest of the controls above the grid: it ends at 80 + 30 = 110, and the grid starts at
    // 116.
    place(*this, textBox12, "textBox12", 1165, 80, 151, 30);

    button3 = new QPushButton(u"Новый расчёт"_s, this);
    place(*this, button3, "button3", 1006, 45, 144, 54);
    button3->setStyleSheet(popupButtonStyle);

    textBox3 = new QLineEdit(this);
    place(*this, textBox3, "textBox3", 829, 56, 161, 33);
    textBox3->setFont(makeFont(u"Microsoft Sans Serif"_s, 13.77391, true));
    textBox3->setStyleSheet(u"QLineEdit { color: DarkBlue; background: white; }"_s);
    textBox3->setCursor(Qt::ArrowCursor);
    toolkit::typeDecimalSeparatorOnKeypad(textBox3); // the limit is a number typed by hand

    label2 = new QLabel(u"Лимит средств:"_s, this);
    place(*this, label2, "label2", 671, 63, 152, 23);
    label2->setAlignment(Qt::AlignCenter);
    label2->setStyleSheet(u"QLabel { background: white; color: black; }"_s);
    // Replaces the size given to place with the one the caption needs in the window's font; the
    // position stays. A caption that grows too wide runs under textBox3, which is raised after
    // this label.
    label2->adjustSize();

    textBox2 = new QLineEdit(this);
    place(*this, textBox2, "textBox2", 491, 56, 159, 34);
    textBox2->setFont(makeFont(u"Times New Roman"_s, 13.77391, true));
    textBox2->setStyleSheet(u"QLineEdit { color: DarkRed; background: white; }"_s);

    label3 = new QLabel(u"Баланс:"_s, this);
    place(*this, label3, "label3", 403, 61, 82, 23);
    label3->setStyleSheet(u"QLabel { background: white; color: black; }"_s);
    // The position 403 stays while the size follows the caption. The design leaves room up to
    // textBox2 at 491, that is 88 units.
    label3->adjustSize();

    textBox1 = new QLineEdit(this);
    // This field has two uses: calculate writes the total into it and reads it back for the
    // balance, and the table commands hold it as the target of a cell copy. A calculation
    // therefore replaces a copied value standing here.
    place(*this, textBox1, "textBox1", 219, 54, 160, 38);
    textBox1->setFont(makeFont(u"Microsoft Sans Serif"_s, 16.27826, true, true));
    // The value fields take a smaller font for a value longer than they were drawn for.
    for (QLineEdit *value : {textBox1, textBox2, textBox3}) {
        toolkit::keepTextWhole(value);
    }
}

void MyForm2::buildGrid()
{
    dataGridView1 = new toolkit::Grid(this);
    // The grid ends at 12 + 1444 = 1456, which leaves the same margin of 12 on the right of the
    // 1468 units as on the left.
    place(*this, dataGridView1, "dataGridView1", 12, 116, 1444, 638);
    dataGridView1->setBackgroundColor(Qt::white);
    dataGridView1->setGridColor(QColor(u"IndianRed"_s));
    const Qt::Alignment middleLeft = Qt::AlignLeft | Qt::AlignVCenter;
    // The fullest of the cell styles and the only one for cells that names a font. The row styles
    // below leave the font out, so a change of the cells' font belongs here.
    dataGridView1->setDefaultCellStyle({.back = systemColor(QPalette::Base),
                                        .fore = systemColor(QPalette::Text),
                                        .font = windowFont(),
                                        .selectionBack = systemColor(QPalette::Highlight),
                                        .selectionFore = systemColor(QPalette::HighlightedText),
                                        .alignment = middleLeft,
                                        .wrap = true});
    dataGridView1->setRowHeadersDefaultCellStyle(
        {.back = systemColor(QPalette::Button),
         .fore = systemColor(QPalette::WindowText),
         .font = windowFont(),
         .selectionBack = QColor(u"MediumBlue"_s),
         .selectionFore = QColor(u"Bisque"_s), // reads on it
         .alignment = middleLeft,
         .wrap = true});
    // The rows' Black text goes with the light window colour it was drawn for.
    dataGridView1->setRowsDefaultCellStyle({.back = Qt::white,
                                            .fore = Qt::black,
                                            .selectionBack = QColor(192, 255, 255),
                                            .selectionFore = Qt::black,
                                            .alignment = middleLeft,
                                            .wrap = true});
    // Names only the background and the wrapping. Colours of text and selection are left unset, so
    // they must come from the other styles; OldLace is light and needs the rows' black text.
    dataGridView1->setAlternatingRowsDefaultCellStyle({.back = QColor(u"OldLace"_s), .wrap = true});
    dataGridView1->setColumnHeadersHeight(sy(30));
    dataGridView1->setRowHeadersWidth(0);
    // Works together with the wrap flag set in each style above: a long text breaks into lines and
    // its row grows to show them.
    dataGridView1->setAutoRowHeights(true);
    // A divider is an extra grid line at the column's right edge; a column sized to its cells
    // takes its widest cell or header, never below its minimum width.
    const toolkit::GridColumn columns[] = {
        {.name = u"Column1"_s,
         .header = u"Дата"_s,
         .width = sx(130),
         .minimumWidth = sx(6),
         .dividerWidth = 2},
        {.name = u"Column2"_s,
         .header = u"Наименование затрат"_s,
         .width = sx(320),
         .minimumWidth = sx(320),
         .style = {.alignment = middleLeft},
         .dividerWidth = 2,
         .sizeToCells = true},
        {.name = u"Column3"_s,
         .header = u"Цена за единицу"_s,
         .width = sx(170),
         .minimumWidth = sx(110),
         .headerToolTip = u"Цена за единицу товара"_s,
         .dividerWidth = 1,
         .sizeToCells = true},
        {.name = u"Column4"_s,
         .header = u"Количество шт/кг/л"_s,
         .width = sx(199),
         .minimumWidth = sx(150),
         .dividerWidth = 1,
         .sizeToCells = true},
        {.name = u"Column5"_s,
         .header = u"Сумма"_s,
         .width = sx(150),
         .minimumWidth = sx(150),
         .sizeToCells = true},
        {.name = u"Column6"_s, .header = u"Примечания"_s, .width = sx(250), .minimumWidth = sx(6)},
        {.name = u"Column7"_s,
         .header = u"Лимит средств"_s,
         .width = sx(180),
         .minimumWidth = sx(130)},
    };
    // The order of appending fixes the column positions that the arithmetic relies on. Positions
    // count from 0 and the names from 1, so priceColumn 2 is Column3, quantityColumn 3 is Column4,
    // sumColumn 4 is Column5 and limitColumn 6 is Column7. Inserting or moving a column means
    // changing the constants in BudgetCalculation.h too, or prices would be read from the wrong
    // cells.
    for (const toolkit::GridColumn &column : columns) {
        dataGridView1->appendColumn(column);
    }
    // Widths come only from the table above, either fixed or fitted to the cells, and cannot be
    // dragged by the user.
    dataGridView1->setUserResizableColumns(false);
    // The grid's own Ctrl+C places its rendering on the program's clipboard.
    dataGridView1->setClipboard(&m_services.clipboard);
    // The grid wraps a QTableView, and it is this inner view that receives the mouse, so the
    // context menu is attached to it.
    QTableView *view = dataGridView1->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        // For a scroll area such as QTableView the signal's position is relative to the viewport,
        // not to the whole widget. Mapping from the view itself would shift the menu by the height
        // of the column headers.
        contextMenuStrip1->popup(view->viewport()->mapToGlobal(at));
    });
    // Set before m_table exists, which is fine because the callback looks it up only when a row is
    // painted, and the window is not shown until the build is over.
    dataGridView1->onRowPostPaint = [this](int row) {
        dataGridView1_RowPostPaint(row);
    };
}

void MyForm2::buildKeyboardPaths()
{
    // Stacking: the first control of the list lies on top.
    QWidget *const stacking[]
        = {menuStrip1, dataGridView1, textBox1, label3,          textBox2, label2,  textBox3,
           button3,    textBox12,     button1,  dateTimePicker1, textBox4, button2, button4};
    // Each raise puts a widget above all its siblings, so the last one raised ends on top: button4
    // is highest and menuStrip1 lowest of the fourteen. That keeps the date button and the picker
    // visible over the menu strip; raising the strip later would hide them.
    for (QWidget *widget : stacking) {
        widget->raise();
    }
    QWidget *const tabOrder[] = {dataGridView1, textBox1, textBox2,        textBox3, button3,
                                 textBox12,     button1,  dateTimePicker1, button2,  button4};
    // Links each control to the next, so ten entries make nine calls and the bound i + 1 keeps the
    // second index inside the array. The calls have to run from the front, because each one places
    // its second widget right after its first.
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    }
    // The window opens with the grid, first in the tab order, holding the focus. Tab moves
    // between its cells; Ctrl+Tab and Ctrl+Shift+Tab move on to the other controls.
    dataGridView1->setFocus();
    toolkit::leaveWithCtrlTab(dataGridView1);
    // What a screen reader announces: a button its caption, a field the caption beside it.
    const std::pair<QWidget *, QString> accessibleNames[] = {
        {dataGridView1->view(), windowTitle()},
        {textBox1, button2->text()},
        {textBox2, label3->text()},
        {textBox3, label2->text()},
        {textBox12, button1->text()},
        {dateTimePicker1, button4->text()},
        {button1, button1->text()},
        {button2, button2->text()},
        {button3, button3->text()},
        {button4, button4->text()},
    };
    // The names are taken from the captions already set, colon included, so the balance field is
    // announced as its label reads. A changed caption is picked up here without another edit, as
    // long as buildControls has run. The grid's name goes to the inner view.
    for (const auto &[widget, name] : accessibleNames) {
        widget->setAccessibleName(name);
    }
}

void MyForm2::buildCommands()
{
    printDocument1.documentName = windowTitle();
    // Captures the window, which owns the document, so the callback cannot outlive what it points
    // to. The result of the handler is passed on unchanged.
    printDocument1.printPage = [this](toolkit::PageSurface &e) {
        return printDocument1_PrintPage(e);
    };
    printDialog1 = {true, true, true};
    fontDialog1.font = makeFont(u"Microsoft Sans Serif"_s, 11.89565);
    fontDialog1.showColor = true;

    // The settings hand over plain pointers to this window's widgets and members. That holds
    // because m_table is declared after the print, file and font members and is therefore
    // destroyed before them, and the child widgets go later still, with the base class. Moving
    // m_table up in the class would break this order.
    tables::TableSettings settings;
    settings.grid = dataGridView1;
    settings.findField = textBox12;
    settings.datePicker = dateTimePicker1;
    settings.copyBuffer = textBox4;
    settings.cellCopyTarget = textBox1;
    settings.limitField = textBox3;
    // The cut flag and the print row stay fields of the window; the commands get their addresses,
    // so both sides work on the same values.
    settings.cutted = &cutted;
    settings.currentPrintRow = &currentPrintRow;
    settings.printDocument = &printDocument1;
    settings.printDialog = &printDialog1;
    settings.saveFileDialog = &saveFileDialog1;
    settings.fontDialog = &fontDialog1;
    // The names do not tell rows from cells: in order, these are copy row, copy cell, paste row
    // and paste cell. They are the actions buildMenus created, not those of the context menu.
    settings.keyRoutes
        = {копироватьToolStripMenuItem, копироватьЯчейкуToolStripMenuItem,
           вставитьToolStripMenuItem, вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem};
    settings.deleteSelectMessage = u"Выберите строки/ячейку для удаления"_s;
    // The text ends in a space because the row's index is to follow it, as the next setting asks.
    settings.deleteRefusedMessage = u"Не могу удалить строку с индексом "_s;
    settings.deleteRefusedNamesRow = true;
    settings.returnQuestion = u"Сохранить изменения в файле в \"Таблице \"Бюджет\"?"_s;
    settings.closingQuestion = u"Сохранить изменения в файле в \"Таблице Бюджет\"?"_s;
    settings.clearTable = tables::ClearTable::KeepOneEmptyRow;
    settings.cellCopyClearsClipboard = true;
    // The same constant that mirrorLimit uses for the first row's limit cell, so the table
    // commands and the arithmetic agree on where the limit is kept.
    settings.limitColumn = budget::limitColumn;
    settings.zeroedAfterSave = {budget::quantityColumn, budget::sumColumn};
    settings.landscape = true;
    m_table = std::make_unique<tables::TableCommands>(settings, m_services);
    // The order is total, balance, limit. All three are QLineEdit pointers, so swapping two of
    // them would still compile and put the results in the wrong fields.
    m_budget = std::make_unique<budget::BudgetCommands>(*dataGridView1, textBox1, textBox2,
                                                        textBox3, m_services.dialogs);
    // Created after m_table, because the callback leads through MyForm2_KeyDown to routeKey on it.
    m_keyPreview = new tables::KeyPreview(this, [this](QKeyEvent &e) { MyForm2_KeyDown(e); });
}

// The menus wire their entries as they are built; here the buttons and the limit field.
void MyForm2::wire()
{
    // Each button is paired with its handler, so a new button needs one more row here and no other
    // wiring. The context menu and the menu bar are not repeated, as a second connection would run
    // a command twice.
    const std::pair<QPushButton *, void (MyForm2::*)()> buttons[] = {
        {button1, &MyForm2::button1_Click_1},
        {button2, &MyForm2::button2_Click},
        {button3, &MyForm2::button3_Click},
        {button4, &MyForm2::button4_Click},
    };
    for (auto [button, handler] : buttons) {
        toolkit::onClick(button, this, m_services.dialogs, handler);
    }
    // textChanged also fires on setText, unlike textEdited, so the first row's limit cell follows
    // the field whoever changes it. The connection is made last, when m_budget is ready to receive
    // the text.
    connect(textBox3, &QLineEdit::textChanged, this,
            [this] { toolkit::guarded(m_services.dialogs, [this] { textBox3_TextChanged(); }); });
}
