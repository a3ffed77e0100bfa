// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window's layout: every control, menu, colour, font and position at design
// scale (character cell 15 × 29), the grid's styles, the window's share of the table commands,
// and the wiring of every item to its handler.

#include "calc/MyForm3.h"

#include "calc/Calculator.h"
#include "calc/TextBoxRegisters.h"
#include "calc/WrappingButton.h"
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

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using toolkit::makeFont;

// Creates the window's widgets in design coordinates and hands them to the objects that do the
// work. Small helpers make, place and style one control at a time; the build methods call them and
// store the results in the window's fields. Positions pass through scaled(), sx() or sy() on the
// way to the screen. Control then moves from building to use: buildCommands collects the finished
// pointers into TableSettings and creates the command objects, and wireEvents connects the buttons
// and the keyboard to handlers that rely on those objects.
QFont sansSerif(double points, bool bold = false, bool italic = false)
{
    return makeFont(u"Microsoft Sans Serif"_s, points, bold, italic);
}

// The flat "popup" button look: flat until pointed at, raised under the pointer.
QString popupStyle(const QString &back, const QString &fore)
{
    // %1 is the background and %2 the text and border colour. The two-argument arg() fills both in
    // a single pass. With saddlebrown and antiquewhite the button is brown with light text and a
    // thin light border; under the pointer the border becomes 2px of outset brown, and while
    // pressed 2px of inset brown.
    return u"QPushButton { background: %1; color: %2; border: 1px solid %2; padding: 2px 6px; }"
           "QPushButton:hover { border: 2px outset %1; }"
           "QPushButton:pressed { border: 2px inset %1; }"_s.arg(back, fore);
}

// Opens the given menu at the point of a right click on owner. The custom policy makes Qt emit
// customContextMenuRequested in place of the widget's own menu. mapFrom is the widget whose
// coordinates the point is in: for a table view that is the viewport, since scroll areas report
// the position relative to it and not to their frame.
void popupMenu(QWidget *owner, QWidget *mapFrom, QMenu *menu)
{
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the connection goes away with it. popup()
    // returns at once and does not wait for a choice.
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [mapFrom, menu](const QPoint &at) { menu->popup(mapFrom->mapToGlobal(at)); });
}

// A control at its design place, named after its field.
void place(const MyForm3 &window, QWidget *widget, const char *name, QRect design)
{
    // The object name is more than a label: the style sheet of panel1 selects its widget by it.
    widget->setObjectName(QString::fromUtf8(name));
    // The design rectangle is relative to the widget's parent, so a child of panel1 is measured
    // from the panel's corner and not from the window's.
    widget->setGeometry(window.scaled(design.x(), design.y(), design.width(), design.height()));
}

// Controls that size themselves to their text keep their place.
void sizeToText(QWidget *widget, int minimumHeight)
{
    // The hint depends on the font and the style sheet, so call this after both are set. The
    // position given by place() stays, while the design width is replaced by the hint's. A minimum
    // of 0 leaves the height to the hint alone.
    const QSize hint = widget->sizeHint();
    widget->resize(hint.width(), std::max(hint.height(), minimumHeight));
}

// Takes the field by reference, so the pointer is stored before place() and the styling use it.
// The parent decides what the design rectangle is measured from: the client area for most buttons,
// panel1 for the memory keys.
void makeButton(const MyForm3 &window, QPushButton *&button, QWidget *parent, const char *name,
                const QString &caption, QRect design, const QFont &font, const QString &style)
{
    button = new QPushButton(caption, parent);
    place(window, button, name, design);
    button->setFont(font);
    button->setStyleSheet(style);
}

// Makes a plain text box behave like a one-line field: Tab moves on and no scroll bars appear. The
// parent is the central widget, which must already be set. textBox4, a larger display, takes back
// two of these settings after the call.
void makeBox(const MyForm3 &window, QPlainTextEdit *&box, const char *name, QRect design,
             const QFont &font)
{
    box = new QPlainTextEdit(window.centralWidget());
    place(window, box, name, design);
    box->setFont(font);
    // Without this a QPlainTextEdit would insert a tab character and hold the focus.
    box->setTabChangesFocus(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Changes the document's default option and not the present text, so values written into the box
// later are centred too. The option is read, altered and set back to keep its other settings.
void centreText(QPlainTextEdit *box)
{
    QTextOption option = box->document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    box->document()->setDefaultTextOption(option);
}

// Built during static initialisation, before main(). That works because it joins strings only; a
// font or an icon here would need a running QApplication.
const QString brownOnWhite = popupStyle(u"saddlebrown"_s, u"antiquewhite"_s);

} // namespace

// Runs once, from the constructor, and the order of steps matters. The context menu has to exist
// before the grid and textBox5 attach it. The controls have to exist before buildKeyboardPaths
// raises and names them. The menu actions have to exist before buildCommands copies four of their
// pointers into keyRoutes, which would otherwise receive nulls.
void MyForm3::InitializeComponent()
{
    setObjectName(u"MyForm3"_s);
    setWindowTitle(u" Таблица"_s);
    setWindowIcon(resources::mainMenuIcon());
    setFont(sansSerif(13.77391, true));
    // The cell the design coordinates were drawn for. It is set ahead of the first scaled() call.
    setDesignCell(QSize(15, 29));
    // Works on a copy of the palette and replaces one role, so the other colours remain those of
    // the system.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(u"linen"_s));
    setPalette(palette);

    // The client area holds the menu bar too, so that the date button and picker can lie in
    // front of its right end.
    auto *client = new QWidget(this);
    client->setObjectName(u"clientArea"_s);
    // Lets the client area paint the window's linen background itself.
    client->setAutoFillBackground(true);
    // From here on centralWidget() returns this widget. The build methods and makeBox use it as
    // parent, so it must be set before buildMenus.
    setCentralWidget(client);
    // No layout manager moves the controls, so the window's size is fixed to the area they were
    // placed for.
    setFixedSize(scaled(QSize(1472, 783)));

    buildMenus();
    buildContextMenu();
    buildGrid();
    buildCalculator();
    buildDatePickers();
    buildKeyboardPaths();
    // Has to precede wireEvents, whose handlers use m_table and m_calculator without checking
    // them.
    buildCommands();
    wireEvents();
    // Comes last, when the window has its final size.
    centreOnScreen();
}

// Builds the bar from one nested table. An entry carries its caption, object name, the address of
// the field that is to hold the action or menu, and its handler or submenu. To add a command,
// declare its field and handler in the class and put one entry here; no separate connect is
// needed.
void MyForm3::buildMenus()
{
    menuStrip1 = new QMenuBar(centralWidget());
    place(*this, menuStrip1, "menuStrip1", {0, 0, 1472, 33});
    menuStrip1->setFont(makeFont(u"Times New Roman"_s, 11.89565, true));
    // Keeps the bar inside the window on platforms that would move it to a system-wide menu bar,
    // where the date controls could not lie over it.
    menuStrip1->setNativeMenuBar(false);
    // The first arg() replaces both places of %1 and the second fills %2. With sy(3) = 3 and
    // sx(13) = 13 the padding becomes 3px 0px 3px 13px, so the free space is on the left, before
    // the first item.
    menuStrip1->setStyleSheet(u"QMenuBar { background: bisque; padding: %1px 0px %1px %2px; }"
                              "QMenuBar::item { background: transparent; color: black; }"
                              "QMenuBar::item:selected { background: wheat; }"_s.arg(sy(3))
                                  .arg(sx(13)));

    using Window = MyForm3;
    // Simple entries are given by position, those with a submenu by field name. Two blank entries
    // have a field but no handler and serve as gaps. "Выделить ячейку" has both a handler and a
    // submenu, and the submenu of irreversible changes brings its own font and colours.
    toolkit::addMenuEntries<Window>(
        menuStrip1, this, m_services.dialogs,
        {
            {.text = u"Файл"_s,
             .name = u"файлToolStripMenuItem"_s,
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
                     {u"Закрыть программу"_s, u"закрытьToolStripMenuItem"_s,
                      &закрытьToolStripMenuItem, &Window::закрытьToolStripMenuItem_Click},
                     {u"Печать таблицы"_s, u"печатьToolStripMenuItem"_s, &печатьToolStripMenuItem,
                      &Window::печатьToolStripMenuItem_Click},
                 }},
            {u"  "_s, u"toolStripMenuItem1"_s, &toolStripMenuItem1},
            {.text = u"Редактировать"_s,
             .name = u"редактироватьToolStripMenuItem"_s,
             .menu = &редактироватьToolStripMenuItem,
             .submenu =
                 {
                     {u"Копировать содержимое ячейки"_s,
                      u"копироватьСодержимоеЯчейкиToolStripMenuItem"_s,
                      &копироватьСодержимоеЯчейкиToolStripMenuItem,
                      &Window::копироватьСодержимоеЯчейкиToolStripMenuItem_Click},
                     {u"Вставить в ячейку"_s, u"вставитьВЯчейкуToolStripMenuItem"_s,
                      &вставитьВЯчейкуToolStripMenuItem,
                      &Window::вставитьВЯчейкуToolStripMenuItem_Click},
                     {u"Копировать ряд"_s, u"копироватьРядToolStripMenuItem"_s,
                      &копироватьРядToolStripMenuItem,
                      &Window::копироватьРядToolStripMenuItem_Click},
                     {u"Вставить скопированный ряд в таблицу"_s,
                      u"вставитьСкопированныйРядВТаблицуToolStripMenuItem"_s,
                      &вставитьСкопированныйРядВТаблицуToolStripMenuItem,
                      &Window::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click},
                     {u"Скрыть ряд"_s, u"скрытьРядToolStripMenuItem"_s, &скрытьРядToolStripMenuItem,
                      &Window::скрытьРядToolStripMenuItem_Click},
                     {u"Показать всю таблицу"_s, u"показатьВсюТаблицуToolStripMenuItem"_s,
                      &показатьВсюТаблицуToolStripMenuItem,
                      &Window::показатьВсюТаблицуToolStripMenuItem_Click},
                     {u"Предварительный просмотр таблицы"_s,
                      u"предварительныйПросмотрТаблицыToolStripMenuItem"_s,
                      &предварительныйПросмотрТаблицыToolStripMenuItem,
                      &Window::предварительныйПросмотрТаблицыToolStripMenuItem_Click},
                 }},
            {.text = u"Действия с таблицей"_s,
             .name = u"действияСТаблицейToolStripMenuItem"_s,
             .menu = &действияСТаблицейToolStripMenuItem,
             .submenu =
                 {
                     {u"Добавить ряд"_s, u"добавитьРядToolStripMenuItem"_s,
                      &добавитьРядToolStripMenuItem, &Window::добавитьРядToolStripMenuItem_Click},
                     {u"Добавить колонку"_s, u"добавитьКолонкуToolStripMenuItem"_s,
                      &добавитьКолонкуToolStripMenuItem,
                      &Window::добавитьКолонкуToolStripMenuItem_Click},
                     {u"Шрифт"_s, u"шрифтToolStripMenuItem"_s, &шрифтToolStripMenuItem,
                      &Window::шрифтToolStripMenuItem_Click},
                     {.text = u"Выделить ячейку"_s,
                      .name = u"выделитьЯчейкуToolStripMenuItem"_s,
                      .handler = &Window::выделитьЯчейкуToolStripMenuItem_Click,
                      .menu = &выделитьЯчейкуToolStripMenuItem,
                      .submenu =
                          {
                              {u"Выделение ячейки"_s, u"выделениеЯчейкиToolStripMenuItem"_s,
                               &выделениеЯчейкиToolStripMenuItem,
                               &Window::выделениеЯчейкиToolStripMenuItem_Click},
                              {u" Отменить выделение ячейки"_s,
                               u"отменитьВыделениеToolStripMenuItem"_s,
                               &отменитьВыделениеToolStripMenuItem,
                               &Window::отменитьВыделениеToolStripMenuItem_Click},
                          }},
                     {u"Объединение ячеек"_s, u"объединитToolStripMenuItem"_s,
                      &объединитToolStripMenuItem, &Window::объединитToolStripMenuItem_Click},
                     {u" "_s, u"toolStripMenuItem2"_s, &toolStripMenuItem2},
                     {.text = u"НЕОБРАТИМЫЕ ИЗМЕНЕНИЯ ТАБЛИЦЫ"_s,
                      .name = u"нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem"_s,
                      .font = makeFont(u"Times New Roman"_s, 13.77391, true),
                      .colours = toolkit::EntryColours{QColor(u"LightGray"_s),
                                                       QColor(u"Firebrick"_s)},
                      .menu = &нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem,
                      .submenu =
                          {
                              {u"Очистить один ряд"_s, u"очиститьОдинРядToolStripMenuItem"_s,
                               &очиститьОдинРядToolStripMenuItem,
                               &Window::очиститьОдинРядToolStripMenuItem_Click},
                              {u"Удалить ряд"_s, u"удалитьРядToolStripMenuItem"_s,
                               &удалитьРядToolStripMenuItem,
                               &Window::удалитьРядToolStripMenuItem_Click},
                              {u"Удалить колонку"_s, u"удалитьКолонкуToolStripMenuItem"_s,
                               &удалитьКолонкуToolStripMenuItem,
                               &Window::удалитьКолонкуToolStripMenuItem_Click},
                              {u"Очистить всю таблицу"_s, u"очиститьВсёToolStripMenuItem"_s,
                               &очиститьВсёToolStripMenuItem,
                               &Window::очиститьВсёToolStripMenuItem_Click},
                          }},
                 }},
            {.text = u"Арифметические действия"_s,
             .name = u"арифметическиеДействияToolStripMenuItem"_s,
             .menu = &арифметическиеДействияToolStripMenuItem,
             .submenu =
                 {
                     {u"Сложение"_s, u"сложениеToolStripMenuItem"_s, &сложениеToolStripMenuItem,
                      &Window::сложениеToolStripMenuItem_Click},
                     {u"Вычитание"_s, u"вычитаниеToolStripMenuItem"_s, &вычитаниеToolStripMenuItem,
                      &Window::вычитаниеToolStripMenuItem_Click},
                     {u"Умножение"_s, u"умножениеToolStripMenuItem"_s, &умножениеToolStripMenuItem,
                      &Window::умножениеToolStripMenuItem_Click},
                     {u"Деление"_s, u"делениеToolStripMenuItem"_s, &делениеToolStripMenuItem,
                      &Window::делениеToolStripMenuItem_Click},
                     {u"Квадрат числа"_s, u"квадратЧислаToolStripMenuItem"_s,
                      &квадратЧислаToolStripMenuItem, &Window::квадратЧислаToolStripMenuItem_Click},
                     {u"Корень квадратный из числа"_s,
                      u"кореньКвадратныйИзЧислаToolStripMenuItem"_s,
                      &кореньКвадратныйИзЧислаToolStripMenuItem,
                      &Window::кореньКвадратныйИзЧислаToolStripMenuItem_Click},
                     {u"Сумма выделенных ячеек"_s, u"суммаВыделенныхЯчеекToolStripMenuItem"_s,
                      &суммаВыделенныхЯчеекToolStripMenuItem,
                      &Window::суммаВыделенныхЯчеекToolStripMenuItem_Click},
                 }},
            {.text = u"О программе"_s,
             .name = u"оПрограммеToolStripMenuItem"_s,
             .menu = &оПрограммеToolStripMenuItem,
             .submenu =
                 {
                     {u"Краткое описание возможностей программы"_s, u"помощьToolStripMenuItem"_s,
                      &помощьToolStripMenuItem, &Window::помощьToolStripMenuItem_Click},
                     {u"О программе"_s, u"оПрограммеToolStripMenuItem1"_s,
                      &оПрограммеToolStripMenuItem1, &Window::оПрограммеToolStripMenuItem1_Click},
                 }},
        });

    // A menu bar that is not the window's own sizes itself to its items: pin it, tall enough
    // for them (a bar too low for its items moves them all into its overflow button).
    menuStrip1->setFixedSize(sx(1472), std::max(sy(33), menuStrip1->sizeHint().height()));
}

// Builds the single popup that the grid, the client area and textBox5 share. It has to exist
// before buildGrid and buildCalculator, which pass the pointer on to popupMenu.
void MyForm3::buildContextMenu()
{
    contextMenuStrip1 = new QMenu(this);
    contextMenuStrip1->setObjectName(u"contextMenuStrip1"_s);
    using Window = MyForm3;
    // These ten entries have actions and handlers of their own although their captions match main
    // menu ones. The main menu's actions cannot simply be reused, because pasting into a cell runs
    // in a different mode from here.
    toolkit::addMenuEntries<Window>(
        contextMenuStrip1, this, m_services.dialogs,
        {
            {u"Копировать содержимое ячейки"_s, u"копироватьСодержимоеЯчейкиToolStripMenuItem1"_s,
             &копироватьСодержимоеЯчейкиToolStripMenuItem1,
             &Window::копироватьСодержимоеЯчейкиToolStripMenuItem1_Click},
            {u"Вставить в ячейку"_s, u"вставитьВЯчейкуToolStripMenuItem1"_s,
             &вставитьВЯчейкуToolStripMenuItem1, &Window::вставитьВЯчейкуToolStripMenuItem1_Click},
            {u"Копировать ряд"_s, u"копироватьРядToolStripMenuItem1"_s,
             &копироватьРядToolStripMenuItem1, &Window::копироватьРядToolStripMenuItem1_Click},
            {u"Вставить скопированный ряд в таблицу"_s,
             u"вставитьСкопированныйРядВТаблицуToolStripMenuItem1"_s,
             &вставитьСкопированныйРядВТаблицуToolStripMenuItem1,
             &Window::вставитьСкопированныйРядВТаблицуToolStripMenuItem1_Click},
            {u"Скрыть ряд"_s, u"скрытьРядToolStripMenuItem1"_s, &скрытьРядToolStripMenuItem1,
             &Window::скрытьРядToolStripMenuItem1_Click},
            {u"Показать всю таблицу"_s, u"показатьВсюТаблицуToolStripMenuItem1"_s,
             &показатьВсюТаблицуToolStripMenuItem1,
             &Window::показатьВсюТаблицуToolStripMenuItem1_Click},
            {u"Добавить ряд"_s, u"добавитьРядToolStripMenuItem1"_s, &добавитьРядToolStripMenuItem1,
             &Window::добавитьРядToolStripMenuItem1_Click},
            {u"Шрифт"_s, u"шрифтToolStripMenuItem1"_s, &шрифтToolStripMenuItem1,
             &Window::шрифтToolStripMenuItem1_Click},
            {u"Выделение ячейки"_s, u"выделениеЯчейкиToolStripMenuItem1"_s,
             &выделениеЯчейкиToolStripMenuItem1, &Window::выделениеЯчейкиToolStripMenuItem1_Click},
            {u" Отменить выделение ячейки"_s, u"отменитьВыделениеЯчейкиToolStripMenuItem"_s,
             &отменитьВыделениеЯчейкиToolStripMenuItem,
             &Window::отменитьВыделениеЯчейкиToolStripMenuItem_Click},
        });
}

// Sets up looks, focus and painting callbacks, but adds no columns or rows; those arrive when the
// window loads.
void MyForm3::buildGrid()
{
    QWidget *client = centralWidget();
    dataGridView1 = new toolkit::Grid(client);
    place(*this, dataGridView1, "dataGridView1", {7, 169, 1457, 603});
    dataGridView1->setGridColor(QColor(u"saddlebrown"_s));
    dataGridView1->setBackgroundColor(QColor(u"oldlace"_s));
    dataGridView1->setRowHeadersWidth(sx(60));
    // Column headers get no height at all, although a style for them is set below.
    dataGridView1->setColumnHeadersHeight(0);
    // Goes together with wrap = true in the cell styles: long text breaks into lines, and the rows
    // have to grow to show them.
    dataGridView1->setAutoRowHeights(true);
    // The clipboard comes from the services and is lent by address, so it must outlive the grid.
    dataGridView1->setClipboard(&m_services.clipboard);
    // The grid takes focus from a click, not from Tab, so tabbing through the window passes it by.
    dataGridView1->view()->setFocusPolicy(Qt::ClickFocus);
    // With cell navigation by Tab switched off, pressing Tab inside the table moves the focus out
    // of it instead of to the next cell.
    dataGridView1->view()->setTabKeyNavigation(false);

    // Read from the application and not from the window, whose own palette has been changed;
    // selections and ordinary cells thus follow the system's colours.
    const QPalette system = QApplication::palette();
    const QColor highlight = system.color(QPalette::Highlight);
    const QColor highlightText = system.color(QPalette::HighlightedText);
    // The headers' and the second rows' light backgrounds keep the light theme's text.
    const QColor windowText = Qt::black;
    const QFont headerFont = sansSerif(13.77391, true);
    const QFont cellFont = sansSerif(11.89565);
    const Qt::Alignment middleLeft = Qt::AlignLeft | Qt::AlignVCenter;
    dataGridView1->setColumnHeadersDefaultCellStyle({.back = QColor(u"linen"_s),
                                                     .fore = windowText,
                                                     .font = headerFont,
                                                     .selectionBack = highlight,
                                                     .selectionFore = highlightText,
                                                     .alignment = middleLeft,
                                                     .wrap = true});
    dataGridView1->setRowHeadersDefaultCellStyle({.back = QColor(u"bisque"_s),
                                                  .fore = windowText,
                                                  .font = headerFont,
                                                  .selectionBack = highlight,
                                                  .selectionFore = highlightText,
                                                  .alignment = middleLeft,
                                                  .wrap = true});
    // The complete base style, with colours from the system palette. Its font is the bold header
    // font; the two row styles below bring the smaller cell font.
    dataGridView1->setDefaultCellStyle({.back = system.color(QPalette::Base),
                                        .fore = system.color(QPalette::Text),
                                        .font = headerFont,
                                        .selectionBack = highlight,
                                        .selectionFore = highlightText,
                                        .alignment = middleLeft,
                                        .wrap = true});
    // Names no colours, so those fields keep their defaults; only font, alignment and wrapping are
    // given here.
    dataGridView1->setRowsDefaultCellStyle(
        {.font = cellFont, .alignment = middleLeft, .wrap = true});
    // Sets background and text colour as a pair. Change one and the other has to be checked for
    // contrast, since neither follows the system theme.
    dataGridView1->setAlternatingRowsDefaultCellStyle({.back = QColor(253, 241, 210),
                                                       .fore = QColor(Qt::black),
                                                       .font = cellFont,
                                                       .alignment = middleLeft,
                                                       .wrap = true});
    // Goes to paintMergedBorders with the grid itself, so it does not depend on m_table. The
    // arguments stay a reference all the way, which lets the painting rule alter them.
    dataGridView1->onCellPainting = [this](toolkit::CellPaintingArgs &e) {
        dataGridView1_CellPainting(e);
    };
    // This one ends in m_table, which is still null here. It works because painting starts from
    // the event loop, after the constructor has run buildCommands.
    dataGridView1->onRowPostPaint = [this](int row) {
        dataGridView1_RowPostPaint(row);
    };
    // The view owns the menu policy, but the click position counts from its viewport, hence two
    // different widgets.
    popupMenu(dataGridView1->view(), dataGridView1->view()->viewport(), contextMenuStrip1);
    // Covers the empty area around the controls, and also right clicks that a child such as a
    // button leaves unhandled, since Qt passes those on to the parent.
    popupMenu(client, client, contextMenuStrip1);
}

// Creates the calculator row, the find box and the memory panel. The text boxes made here are
// later passed to m_registers and m_table, so this has to run before buildCommands.
void MyForm3::buildCalculator()
{
    QWidget *client = centralWidget();
    makeBox(*this, textBox4, "textBox4", {7, 44, 481, 119}, sansSerif(13.77391, true, true));
    textBox4->setTabChangesFocus(false); // the display takes Enter and Tab as text
    // Reverses makeBox's setting: the display can hold more lines than fit its height.
    textBox4->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    makeButton(*this, button1, client, "button1", u"Первое число"_s, {530, 37, 157, 34},
               sansSerif(11.26957, true), brownOnWhite);
    // Called after makeButton, because the size hint needs the font and padding already in place.
    sizeToText(button1, 0);
    makeBox(*this, textBox1, "textBox1", {530, 75, 157, 32}, sansSerif(11.26957, true));
    centreText(textBox1);
    makeButton(*this, button2, client, "button2", u"Второе число"_s, {708, 37, 155, 34},
               sansSerif(11.26957, true), brownOnWhite);
    sizeToText(button2, 0);
    makeBox(*this, textBox2, "textBox2", {708, 75, 146, 32}, sansSerif(11.26957, true));
    centreText(textBox2);
    // The operands take a smaller font for a value longer than the box was drawn for.
    for (QPlainTextEdit *operand : {textBox1, textBox2}) {
        toolkit::keepTextWhole(operand);
    }
    makeBox(*this, textBox5, "textBox5", {516, 111, 195, 32}, sansSerif(11.89565));
    textBox5->setVisible(false);
    popupMenu(textBox5, textBox5, contextMenuStrip1);
    // Created by hand because makeButton makes a plain QPushButton, and this long caption needs
    // the wrapping kind to fit a width of 207.
    button10 = new calc::WrappingButton(u"Вставить результат в выбранную ячейку"_s, client);
    place(*this, button10, "button10", {656, 112, 207, 52});
    button10->setFont(sansSerif(8.765218, true));
    button10->setStyleSheet(brownOnWhite);

    checkBox1 = new QCheckBox(u"Операции с памятью"_s, client);
    place(*this, checkBox1, "checkBox1", {881, 37, 226, 32});
    checkBox1->setFont(sansSerif(10.01739, true));
    checkBox1->setStyleSheet(u"QCheckBox { background: saddlebrown; color: antiquewhite; "
                             "padding: 0px 4px; }"_s);
    // The width follows the caption, but the height does not drop below the design's 32. If sy(32)
    // is 32, a hint of 26 still gives 32, while a hint of 40 gives 40.
    sizeToText(checkBox1, sy(32));

    // Find.
    makeButton(*this, button8, client, "button8", u"Найти:"_s, {881, 72, 205, 34},
               sansSerif(11.26957, true), brownOnWhite);
    makeBox(*this, textBox3, "textBox3", {881, 112, 205, 31}, sansSerif(11.26957, true));

    // The memory panel.
    panel1 = new QFrame(client);
    // The rectangles of the panel's children count from this corner. button3 at 13, 7 therefore
    // appears at 1129, 46 in the client area.
    place(*this, panel1, "panel1", {1116, 39, 347, 112});
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(2);
    // The name selector keeps the background on the panel. A rule without a selector would pass
    // down to the memory keys and textBox6.
    panel1->setStyleSheet(u"QFrame#panel1 { background: antiquewhite; }"_s);
    // The memory keys have their own light style in place of brownOnWhite, and share one string
    // and one font.
    const QString memoryKey = popupStyle(u"papayawhip"_s, u"black"_s);
    const QFont memoryFont = sansSerif(11.89565, true);
    makeButton(*this, button3, panel1, "button3", u"М"_s, {13, 7, 51, 44}, memoryFont, memoryKey);
    makeButton(*this, button4, panel1, "button4", u"М+"_s, {91, 7, 51, 44}, memoryFont, memoryKey);
    makeButton(*this, button7, panel1, "button7", u"M-"_s, {148, 7, 51, 44}, memoryFont, memoryKey);
    button7->setCursor(Qt::ForbiddenCursor);
    makeButton(*this, button5, panel1, "button5", u"MR"_s, {205, 7, 61, 44}, memoryFont, memoryKey);
    makeButton(*this, button6, panel1, "button6", u"MC"_s, {271, 7, 64, 44}, memoryFont, memoryKey);
    textBox6 = new QLineEdit(panel1);
    place(*this, textBox6, "textBox6", {46, 60, 153, 29});
    textBox6->setFont(sansSerif(11.26957));
    toolkit::keepTextWhole(textBox6); // a smaller font for a long memory value
    // Set by hand to match the unchecked box: toggled fires on a change only, so nothing else
    // would hide the panel at the start.
    panel1->setVisible(false);
}

// Makes the date button and two pickers, both fed by the clock of the services.
void MyForm3::buildDatePickers()
{
    QWidget *client = centralWidget();
    // Lies over the menu bar's strip, from 1174 to 1250 across, with the visible picker following
    // from 1266 to 1452. Both show only because buildKeyboardPaths raises them above the bar. The
    // font is the window's own.
    makeButton(*this, button9, client, "button9", u"Дата"_s, {1174, -1, 76, 34}, font(),
               brownOnWhite);
    dateTimePicker2
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Short, client);
    place(*this, dateTimePicker2, "dateTimePicker2", {1266, -2, 186, 33});
    dateTimePicker2->setCursor(Qt::WaitCursor);
    dateTimePicker2->setCalendarPopup(true);
    // Must come after setCalendarPopup(true): a Qt date edit returns no calendar widget while the
    // popup is off, and the result is used here without a check.
    dateTimePicker2->calendarWidget()->setFont(sansSerif(11.26957, false, true));
    // Beyond the right edge of the client area: never seen, it keeps the window's first day.
    dateTimePicker1
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Long, client);
    place(*this, dateTimePicker1, "dateTimePicker1", {2104, 17, 428, 30});
    dateTimePicker1->setFont(sansSerif(11.89565, true));
}

// Settles stacking, accessible names and special keys in one place. It needs the finished controls
// with their captions, and so runs after the methods that build them.
void MyForm3::buildKeyboardPaths()
{
    // Stacking, back first.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             menuStrip1, dataGridView1, dateTimePicker1, textBox4, textBox1, textBox2, button1,
             button2, checkBox1, button8, textBox3, panel1, dateTimePicker2, textBox5, button9,
             button10}) {
        // raise() puts a widget on top of its siblings, so the last in the list ends up in front.
        // button10 covers textBox5 where they overlap: the box reaches from 516 to 711 and the
        // button starts at 656, which makes 55 units. Tab order is not affected.
        widget->raise();
    }

    // What a screen reader announces: a button its caption, a field the caption beside it.
    const std::pair<QWidget *, QString> accessibleNames[] = {
        {dataGridView1->view(), windowTitle()},
        {textBox4, u"Калькулятор"_s},
        {textBox1, button1->text()},
        {textBox2, button2->text()},
        {textBox3, button8->text()},
        {textBox6, checkBox1->text()},
        {dateTimePicker2, button9->text()},
        {dateTimePicker1, button9->text()},
    };
    // The names are copied once, so a caption changed later would need its accessible name set
    // again. For the grid, the name goes to the view, the widget that takes the focus.
    for (const auto &[widget, name] : accessibleNames) {
        widget->setAccessibleName(name);
    }
    // The display keeps Tab as text: Ctrl+Tab and Ctrl+Shift+Tab move on from it.
    toolkit::leaveWithCtrlTab(textBox4);
    // Covers the display, both operands and the memory value. The find box is left out and keeps
    // the keypad's ordinary behaviour.
    for (QWidget *box : std::initializer_list<QWidget *>{textBox4, textBox1, textBox2, textBox6}) {
        toolkit::typeDecimalSeparatorOnKeypad(box);
    }
}

// Presets the dialog objects, fills in the settings and creates the three command objects.
// Pointers are taken as they are now, so the menus, the grid, the text boxes and the pickers must
// already exist.
void MyForm3::buildCommands()
{
    // Dialog components.
    fontDialog1.font = sansSerif(11.26957);
    fontDialog1.showColor = true;
    fontDialog1.showApply = true;
    printDialog1.allowCurrentPage = true;
    printDialog1.allowSelection = true;
    printDialog1.allowSomePages = true;
    // Takes over the window title as it stands, with its leading space, so the title has to be set
    // first.
    printDocument1.documentName = windowTitle();
    // The lambda captures this and passes the handler's bool straight back to the printing code.
    printDocument1.printPage = [this](toolkit::PageSurface &surface) {
        return printDocument1_PrintPage(surface);
    };

    // This window's share of the table commands and its calculator.
    tables::TableSettings settings;
    // The settings hold raw pointers into this window. They stay valid for as long as m_table
    // lives, because the window destroys its own members before the base class deletes the child
    // widgets.
    settings.grid = dataGridView1;
    settings.findField = textBox3;
    // The picker outside the visible area, which keeps the window's first day.
    settings.datePicker = dateTimePicker1;
    // The same box is given to m_registers below, so copied table text and the calculator's
    // display share one place.
    settings.copyBuffer = textBox4;
    settings.cellCopyTarget = textBox1;
    // Passed by address, so m_table works on the window's own flag and not on a copy; the print
    // row below is shared in the same way.
    settings.cutted = &cutted;
    settings.currentPrintRow = &currentPrintRow;
    settings.printDocument = &printDocument1;
    settings.printDialog = &printDialog1;
    settings.saveFileDialog = &saveFileDialog1;
    settings.fontDialog = &fontDialog1;
    // Given by position: copy row, copy cell, paste row, paste cell. These are the main menu's
    // actions, so a routed paste is the main menu's kind and not the context menu's.
    settings.keyRoutes
        = {копироватьРядToolStripMenuItem, копироватьСодержимоеЯчейкиToolStripMenuItem,
           вставитьСкопированныйРядВТаблицуToolStripMenuItem, вставитьВЯчейкуToolStripMenuItem};
    settings.deleteSelectMessage = u"Выберите строки для удаления"_s;
    settings.deleteRefusedMessage = u"Не могу удалить строку с этим номером"_s;
    settings.returnQuestion = u"Сохранить изменения в файле в \"Таблице для расчётов\"?"_s;
    // Copies the text assigned just above, so the two assignments must keep this order.
    settings.closingQuestion = settings.returnQuestion;
    // The number of columns is not fixed in this window, which has commands both to add and to
    // delete them.
    settings.addRowNeedsColumns = true;
    settings.clearTable = tables::ClearTable::OnlyNewRow;
    // The first type is preselected: with the second, a plain name would get the extension .rtf
    // for a file of tab-separated text.
    settings.saveDialogPreset = tables::SaveDialogPreset{
        u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|Все файлы(*.*)|*.*"_s,
        1, true};
    // settings is a local variable, so everything has to be filled in before this line.
    m_table = std::make_unique<tables::TableCommands>(settings, m_services);
    // The order of the boxes decides their roles: first operand, second operand, display, the
    // hidden box, memory. textBox3 is skipped because it belongs to the find command.
    m_registers = std::make_unique<calc::TextBoxRegisters>(textBox1, textBox2, textBox4, textBox5,
                                                           textBox6);
    // Dereferences m_registers, so it cannot move above the line that creates it.
    m_calculator
        = std::make_unique<calc::Calculator>(*m_registers, *dataGridView1, m_services.dialogs);
}

// The menus wire their entries as they are built; here the buttons and the other events.
void MyForm3::wireEvents()
{
    toolkit::Dialogs &dialogs = m_services.dialogs;
    // Pairs each of the ten push buttons with its handler. A new button needs a pair here, or a
    // click on it does nothing.
    const std::pair<QPushButton *, void (MyForm3::*)()> buttons[] = {
        {button1, &MyForm3::button1_Click},   {button2, &MyForm3::button2_Click},
        {button10, &MyForm3::button10_Click}, {button3, &MyForm3::button3_Click},
        {button4, &MyForm3::button4_Click},   {button7, &MyForm3::button7_Click},
        {button5, &MyForm3::button5_Click},   {button6, &MyForm3::button6_Click},
        {button8, &MyForm3::button8_Click},   {button9, &MyForm3::button9_Click},
    };
    for (auto [button, handler] : buttons) {
        toolkit::onClick(button, this, dialogs, handler);
    }

    // Any change of the check box, by a click or by the program, shows or hides the panel.
    connect(checkBox1, &QCheckBox::toggled, this, [this] {
        // Runs through toolkit::guarded with the window's dialogs, as the key handler below does.
        toolkit::guarded(m_services.dialogs, [this] { checkBox1_CheckedChanged(); });
    });
    // Called directly, without toolkit::guarded, since the handler is empty. Once it does work
    // that can fail, it should be wrapped like its neighbours.
    connect(textBox5, &QPlainTextEdit::textChanged, this, [this] { textBox5_TextChanged(); });
    // Keys reach MyForm3_KeyDown and from there m_table, which exists by now. The inner lambda
    // holds the event by reference, so it has to run before this callback returns and must not be
    // deferred.
    m_keyPreview = new tables::KeyPreview(this, [this](QKeyEvent &e) {
        toolkit::guarded(m_services.dialogs, [this, &e] { MyForm3_KeyDown(e); });
    });
}
