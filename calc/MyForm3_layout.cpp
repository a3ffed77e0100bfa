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
#include "toolkit/Grid.h"
#include "toolkit/Guard.h"
#include "toolkit/KeypadDecimal.h"
#include "toolkit/MenuColours.h"
#include "toolkit/Services.h"
#include "toolkit/WholeText.h"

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

QFont sansSerif(double points, bool bold = false, bool italic = false)
{
    return makeFont(u"Microsoft Sans Serif"_s, points, bold, italic);
}

// The flat "popup" button look: flat until pointed at, raised under the pointer.
QString popupStyle(const QString &back, const QString &fore)
{
    return u"QPushButton { background: %1; color: %2; border: 1px solid %2; padding: 2px 6px; }"
           "QPushButton:hover { border: 2px outset %1; }"
           "QPushButton:pressed { border: 2px inset %1; }"_s.arg(back, fore);
}

void popupMenu(QWidget *owner, QWidget *mapFrom, QMenu *menu)
{
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, menu,
                     [mapFrom, menu](const QPoint &at) { menu->popup(mapFrom->mapToGlobal(at)); });
}

} // namespace

void MyForm3::InitializeComponent()
{
    setObjectName(u"MyForm3"_s);
    setWindowTitle(u" Таблица"_s);
    setWindowIcon(resources::mainMenuIcon());
    setFont(sansSerif(13.77391, true));
    setDesignCell(QSize(15, 29));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(u"linen"_s));
    setPalette(palette);

    // The client area holds the menu bar too, so that the date button and picker can lie in
    // front of its right end.
    auto *client = new QWidget(this);
    client->setObjectName(u"clientArea"_s);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    setFixedSize(scaled(QSize(1472, 783)));

    const auto place = [this](QWidget *widget, const char *name, QRect design) {
        widget->setObjectName(QString::fromUtf8(name));
        widget->setGeometry(scaled(design.x(), design.y(), design.width(), design.height()));
    };
    // Controls that size themselves to their text keep their place.
    const auto sizeToText = [](QWidget *widget, int minimumHeight) {
        const QSize hint = widget->sizeHint();
        widget->resize(hint.width(), std::max(hint.height(), minimumHeight));
    };
    const auto makeButton
        = [&](QPushButton *&button, QWidget *parent, const char *name, const QString &caption,
              QRect design, const QFont &font, const QString &style) {
              button = new QPushButton(caption, parent);
              place(button, name, design);
              button->setFont(font);
              button->setStyleSheet(style);
          };
    const auto makeBox
        = [&](QPlainTextEdit *&box, const char *name, QRect design, const QFont &font) {
              box = new QPlainTextEdit(client);
              place(box, name, design);
              box->setFont(font);
              box->setTabChangesFocus(true);
              box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
              box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          };
    const auto centreText = [](QPlainTextEdit *box) {
        QTextOption option = box->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        box->document()->setDefaultTextOption(option);
    };
    const QString brownOnWhite = popupStyle(u"saddlebrown"_s, u"antiquewhite"_s);

    // Main menu.
    menuStrip1 = new QMenuBar(client);
    place(menuStrip1, "menuStrip1", {0, 0, 1472, 33});
    menuStrip1->setFont(makeFont(u"Times New Roman"_s, 11.89565, true));
    menuStrip1->setNativeMenuBar(false);
    menuStrip1->setStyleSheet(u"QMenuBar { background: bisque; padding: %1px 0px %1px %2px; }"
                              "QMenuBar::item { background: transparent; color: black; }"
                              "QMenuBar::item:selected { background: wheat; }"_s.arg(sy(3))
                                  .arg(sx(13)));

    // A menu in the menu bar or a submenu; the item that opens it carries the same name.
    const auto addMenu = [](auto *parent, QMenu *&menu, const char *name, const QString &title) {
        menu = parent->addMenu(title);
        menu->setObjectName(QString::fromUtf8(name));
        menu->menuAction()->setObjectName(QString::fromUtf8(name));
    };
    const auto addItem
        = [](QWidget *menu, QAction *&item, const char *name, const QString &caption) {
              item = new QAction(caption, menu);
              item->setObjectName(QString::fromUtf8(name));
              menu->addAction(item);
          };

    addMenu(menuStrip1, файлToolStripMenuItem, "файлToolStripMenuItem", u"Файл"_s);
    addItem(файлToolStripMenuItem, вернутьсяВМенюToolStripMenuItem,
            "вернутьсяВМенюToolStripMenuItem", u"Возврат в основное меню"_s);
    addItem(файлToolStripMenuItem, открытьToolStripMenuItem, "открытьToolStripMenuItem",
            u"Открыть"_s);
    addItem(файлToolStripMenuItem, сохранитьToolStripMenuItem, "сохранитьToolStripMenuItem",
            u"Сохранить"_s);
    addItem(файлToolStripMenuItem, закрытьToolStripMenuItem, "закрытьToolStripMenuItem",
            u"Закрыть программу"_s);
    addItem(файлToolStripMenuItem, печатьToolStripMenuItem, "печатьToolStripMenuItem",
            u"Печать таблицы"_s);
    addItem(menuStrip1, toolStripMenuItem1, "toolStripMenuItem1", u"  "_s);

    addMenu(menuStrip1, редактироватьToolStripMenuItem, "редактироватьToolStripMenuItem",
            u"Редактировать"_s);
    addItem(редактироватьToolStripMenuItem, копироватьСодержимоеЯчейкиToolStripMenuItem,
            "копироватьСодержимоеЯчейкиToolStripMenuItem", u"Копировать содержимое ячейки"_s);
    addItem(редактироватьToolStripMenuItem, вставитьВЯчейкуToolStripMenuItem,
            "вставитьВЯчейкуToolStripMenuItem", u"Вставить в ячейку"_s);
    addItem(редактироватьToolStripMenuItem, копироватьРядToolStripMenuItem,
            "копироватьРядToolStripMenuItem", u"Копировать ряд"_s);
    addItem(редактироватьToolStripMenuItem, вставитьСкопированныйРядВТаблицуToolStripMenuItem,
            "вставитьСкопированныйРядВТаблицуToolStripMenuItem",
            u"Вставить скопированный ряд в таблицу"_s);
    addItem(редактироватьToolStripMenuItem, скрытьРядToolStripMenuItem,
            "скрытьРядToolStripMenuItem", u"Скрыть ряд"_s);
    addItem(редактироватьToolStripMenuItem, показатьВсюТаблицуToolStripMenuItem,
            "показатьВсюТаблицуToolStripMenuItem", u"Показать всю таблицу"_s);
    addItem(редактироватьToolStripMenuItem, предварительныйПросмотрТаблицыToolStripMenuItem,
            "предварительныйПросмотрТаблицыToolStripMenuItem",
            u"Предварительный просмотр таблицы"_s);

    addMenu(menuStrip1, действияСТаблицейToolStripMenuItem, "действияСТаблицейToolStripMenuItem",
            u"Действия с таблицей"_s);
    addItem(действияСТаблицейToolStripMenuItem, добавитьРядToolStripMenuItem,
            "добавитьРядToolStripMenuItem", u"Добавить ряд"_s);
    addItem(действияСТаблицейToolStripMenuItem, добавитьКолонкуToolStripMenuItem,
            "добавитьКолонкуToolStripMenuItem", u"Добавить колонку"_s);
    addItem(действияСТаблицейToolStripMenuItem, шрифтToolStripMenuItem, "шрифтToolStripMenuItem",
            u"Шрифт"_s);
    addMenu(действияСТаблицейToolStripMenuItem, выделитьЯчейкуToolStripMenuItem,
            "выделитьЯчейкуToolStripMenuItem", u"Выделить ячейку"_s);
    addItem(выделитьЯчейкуToolStripMenuItem, выделениеЯчейкиToolStripMenuItem,
            "выделениеЯчейкиToolStripMenuItem", u"Выделение ячейки"_s);
    addItem(выделитьЯчейкуToolStripMenuItem, отменитьВыделениеToolStripMenuItem,
            "отменитьВыделениеToolStripMenuItem", u" Отменить выделение ячейки"_s);
    addItem(действияСТаблицейToolStripMenuItem, объединитToolStripMenuItem,
            "объединитToolStripMenuItem", u"Объединение ячеек"_s);
    addItem(действияСТаблицейToolStripMenuItem, toolStripMenuItem2, "toolStripMenuItem2", u" "_s);
    addMenu(действияСТаблицейToolStripMenuItem, нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem,
            "нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem", u"НЕОБРАТИМЫЕ ИЗМЕНЕНИЯ ТАБЛИЦЫ"_s);
    нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem->menuAction()->setFont(
        makeFont(u"Times New Roman"_s, 13.77391, true));
    toolkit::setMenuItemColours(действияСТаблицейToolStripMenuItem,
                                нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem->menuAction(),
                                QColor(u"LightGray"_s), QColor(u"Firebrick"_s));
    addItem(нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem, очиститьОдинРядToolStripMenuItem,
            "очиститьОдинРядToolStripMenuItem", u"Очистить один ряд"_s);
    addItem(нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem, удалитьРядToolStripMenuItem,
            "удалитьРядToolStripMenuItem", u"Удалить ряд"_s);
    addItem(нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem, удалитьКолонкуToolStripMenuItem,
            "удалитьКолонкуToolStripMenuItem", u"Удалить колонку"_s);
    addItem(нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem, очиститьВсёToolStripMenuItem,
            "очиститьВсёToolStripMenuItem", u"Очистить всю таблицу"_s);

    addMenu(menuStrip1, арифметическиеДействияToolStripMenuItem,
            "арифметическиеДействияToolStripMenuItem", u"Арифметические действия"_s);
    addItem(арифметическиеДействияToolStripMenuItem, сложениеToolStripMenuItem,
            "сложениеToolStripMenuItem", u"Сложение"_s);
    addItem(арифметическиеДействияToolStripMenuItem, вычитаниеToolStripMenuItem,
            "вычитаниеToolStripMenuItem", u"Вычитание"_s);
    addItem(арифметическиеДействияToolStripMenuItem, умножениеToolStripMenuItem,
            "умножениеToolStripMenuItem", u"Умножение"_s);
    addItem(арифметическиеДействияToolStripMenuItem, делениеToolStripMenuItem,
            "делениеToolStripMenuItem", u"Деление"_s);
    addItem(арифметическиеДействияToolStripMenuItem, квадратЧислаToolStripMenuItem,
            "квадратЧислаToolStripMenuItem", u"Квадрат числа"_s);
    addItem(арифметическиеДействияToolStripMenuItem, кореньКвадратныйИзЧислаToolStripMenuItem,
            "кореньКвадратныйИзЧислаToolStripMenuItem", u"Корень квадратный из числа"_s);
    addItem(арифметическиеДействияToolStripMenuItem, суммаВыделенныхЯчеекToolStripMenuItem,
            "суммаВыделенныхЯчеекToolStripMenuItem", u"Сумма выделенных ячеек"_s);

    addMenu(menuStrip1, оПрограммеToolStripMenuItem, "оПрограммеToolStripMenuItem",
            u"О программе"_s);
    addItem(оПрограммеToolStripMenuItem, помощьToolStripMenuItem, "помощьToolStripMenuItem",
            u"Краткое описание возможностей программы"_s);
    addItem(оПрограммеToolStripMenuItem, оПрограммеToolStripMenuItem1,
            "оПрограммеToolStripMenuItem1", u"О программе"_s);

    // A menu bar that is not the window's own sizes itself to its items: pin it, tall enough
    // for them (a bar too low for its items moves them all into its overflow button).
    menuStrip1->setFixedSize(sx(1472), std::max(sy(33), menuStrip1->sizeHint().height()));

    // Context menu.
    contextMenuStrip1 = new QMenu(this);
    contextMenuStrip1->setObjectName(u"contextMenuStrip1"_s);
    addItem(contextMenuStrip1, копироватьСодержимоеЯчейкиToolStripMenuItem1,
            "копироватьСодержимоеЯчейкиToolStripMenuItem1", u"Копировать содержимое ячейки"_s);
    addItem(contextMenuStrip1, вставитьВЯчейкуToolStripMenuItem1,
            "вставитьВЯчейкуToolStripMenuItem1", u"Вставить в ячейку"_s);
    addItem(contextMenuStrip1, копироватьРядToolStripMenuItem1, "копироватьРядToolStripMenuItem1",
            u"Копировать ряд"_s);
    addItem(contextMenuStrip1, вставитьСкопированныйРядВТаблицуToolStripMenuItem1,
            "вставитьСкопированныйРядВТаблицуToolStripMenuItem1",
            u"Вставить скопированный ряд в таблицу"_s);
    addItem(contextMenuStrip1, скрытьРядToolStripMenuItem1, "скрытьРядToolStripMenuItem1",
            u"Скрыть ряд"_s);
    addItem(contextMenuStrip1, показатьВсюТаблицуToolStripMenuItem1,
            "показатьВсюТаблицуToolStripMenuItem1", u"Показать всю таблицу"_s);
    addItem(contextMenuStrip1, добавитьРядToolStripMenuItem1, "добавитьРядToolStripMenuItem1",
            u"Добавить ряд"_s);
    addItem(contextMenuStrip1, шрифтToolStripMenuItem1, "шрифтToolStripMenuItem1", u"Шрифт"_s);
    addItem(contextMenuStrip1, выделениеЯчейкиToolStripMenuItem1,
            "выделениеЯчейкиToolStripMenuItem1", u"Выделение ячейки"_s);
    addItem(contextMenuStrip1, отменитьВыделениеЯчейкиToolStripMenuItem,
            "отменитьВыделениеЯчейкиToolStripMenuItem", u" Отменить выделение ячейки"_s);

    // The grid.
    dataGridView1 = new toolkit::Grid(client);
    place(dataGridView1, "dataGridView1", {7, 169, 1457, 603});
    dataGridView1->setGridColor(QColor(u"saddlebrown"_s));
    dataGridView1->setBackgroundColor(QColor(u"oldlace"_s));
    dataGridView1->setRowHeadersWidth(sx(60));
    dataGridView1->setColumnHeadersHeight(0);
    dataGridView1->setAutoRowHeights(true);
    dataGridView1->setClipboard(&m_services.clipboard);
    dataGridView1->view()->setFocusPolicy(Qt::ClickFocus);
    dataGridView1->view()->setTabKeyNavigation(false);
    {
        const QPalette system = QApplication::palette();
        const QColor highlight = system.color(QPalette::Highlight);
        const QColor highlightText = system.color(QPalette::HighlightedText);
        // The headers' and the second rows' light backgrounds keep the light theme's text.
        const QColor windowText = Qt::black;
        const QFont headerFont = sansSerif(13.77391, true);
        const QFont cellFont = sansSerif(11.89565);
        const Qt::Alignment middleLeft = Qt::AlignLeft | Qt::AlignVCenter;
        dataGridView1->setColumnHeadersDefaultCellStyle({QColor(u"linen"_s), windowText, headerFont,
                                                         highlight, highlightText, middleLeft,
                                                         true});
        dataGridView1->setRowHeadersDefaultCellStyle({QColor(u"bisque"_s), windowText, headerFont,
                                                      highlight, highlightText, middleLeft, true});
        dataGridView1->setDefaultCellStyle({system.color(QPalette::Base),
                                            system.color(QPalette::Text), headerFont, highlight,
                                            highlightText, middleLeft, true});
        dataGridView1->setRowsDefaultCellStyle({{}, {}, cellFont, {}, {}, middleLeft, true});
        dataGridView1->setAlternatingRowsDefaultCellStyle(
            {QColor(253, 241, 210), QColor(Qt::black), cellFont, {}, {}, middleLeft, true});
    }
    dataGridView1->onCellPainting = [this](toolkit::CellPaintingArgs &e) {
        dataGridView1_CellPainting(e);
    };
    dataGridView1->onRowPostPaint = [this](int row) {
        dataGridView1_RowPostPaint(row);
    };
    popupMenu(dataGridView1->view(), dataGridView1->view()->viewport(), contextMenuStrip1);
    popupMenu(client, client, contextMenuStrip1);

    // The calculator.
    makeBox(textBox4, "textBox4", {7, 44, 481, 119}, sansSerif(13.77391, true, true));
    textBox4->setTabChangesFocus(false); // the display takes Enter and Tab as text
    textBox4->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    makeButton(button1, client, "button1", u"Первое число"_s, {530, 37, 157, 34},
               sansSerif(11.26957, true), brownOnWhite);
    sizeToText(button1, 0);
    makeBox(textBox1, "textBox1", {530, 75, 157, 32}, sansSerif(11.26957, true));
    centreText(textBox1);
    makeButton(button2, client, "button2", u"Второе число"_s, {708, 37, 155, 34},
               sansSerif(11.26957, true), brownOnWhite);
    sizeToText(button2, 0);
    makeBox(textBox2, "textBox2", {708, 75, 146, 32}, sansSerif(11.26957, true));
    centreText(textBox2);
    // The operands take a smaller font for a value longer than the box was drawn for.
    for (QPlainTextEdit *operand : {textBox1, textBox2}) {
        toolkit::keepTextWhole(operand);
    }
    makeBox(textBox5, "textBox5", {516, 111, 195, 32}, sansSerif(11.89565));
    textBox5->setVisible(false);
    popupMenu(textBox5, textBox5, contextMenuStrip1);
    button10 = new calc::WrappingButton(u"Вставить результат в выбранную ячейку"_s, client);
    place(button10, "button10", {656, 112, 207, 52});
    button10->setFont(sansSerif(8.765218, true));
    button10->setStyleSheet(brownOnWhite);

    checkBox1 = new QCheckBox(u"Операции с памятью"_s, client);
    place(checkBox1, "checkBox1", {881, 37, 226, 32});
    checkBox1->setFont(sansSerif(10.01739, true));
    checkBox1->setStyleSheet(u"QCheckBox { background: saddlebrown; color: antiquewhite; "
                             "padding: 0px 4px; }"_s);
    sizeToText(checkBox1, sy(32));

    // Find.
    makeButton(button8, client, "button8", u"Найти:"_s, {881, 72, 205, 34},
               sansSerif(11.26957, true), brownOnWhite);
    makeBox(textBox3, "textBox3", {881, 112, 205, 31}, sansSerif(11.26957, true));

    // The memory panel.
    panel1 = new QFrame(client);
    place(panel1, "panel1", {1116, 39, 347, 112});
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(2);
    panel1->setStyleSheet(u"QFrame#panel1 { background: antiquewhite; }"_s);
    const QString memoryKey = popupStyle(u"papayawhip"_s, u"black"_s);
    const QFont memoryFont = sansSerif(11.89565, true);
    makeButton(button3, panel1, "button3", u"М"_s, {13, 7, 51, 44}, memoryFont, memoryKey);
    makeButton(button4, panel1, "button4", u"М+"_s, {91, 7, 51, 44}, memoryFont, memoryKey);
    makeButton(button7, panel1, "button7", u"M-"_s, {148, 7, 51, 44}, memoryFont, memoryKey);
    button7->setCursor(Qt::ForbiddenCursor);
    makeButton(button5, panel1, "button5", u"MR"_s, {205, 7, 61, 44}, memoryFont, memoryKey);
    makeButton(button6, panel1, "button6", u"MC"_s, {271, 7, 64, 44}, memoryFont, memoryKey);
    textBox6 = new QLineEdit(panel1);
    place(textBox6, "textBox6", {46, 60, 153, 29});
    textBox6->setFont(sansSerif(11.26957));
    toolkit::keepTextWhole(textBox6); // a smaller font for a long memory value
    panel1->setVisible(false);

    // Date.
    makeButton(button9, client, "button9", u"Дата"_s, {1174, -1, 76, 34}, font(), brownOnWhite);
    dateTimePicker2
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Short, client);
    place(dateTimePicker2, "dateTimePicker2", {1266, -2, 186, 33});
    dateTimePicker2->setCursor(Qt::WaitCursor);
    dateTimePicker2->setCalendarPopup(true);
    dateTimePicker2->calendarWidget()->setFont(sansSerif(11.26957, false, true));
    // Beyond the right edge of the client area: never seen, it keeps the window's first day.
    dateTimePicker1
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Long, client);
    place(dateTimePicker1, "dateTimePicker1", {2104, 17, 428, 30});
    dateTimePicker1->setFont(sansSerif(11.89565, true));

    // Stacking, back first.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             menuStrip1, dataGridView1, dateTimePicker1, textBox4, textBox1, textBox2, button1,
             button2, checkBox1, button8, textBox3, panel1, dateTimePicker2, textBox5, button9,
             button10}) {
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
    for (const auto &[widget, name] : accessibleNames) {
        widget->setAccessibleName(name);
    }
    // The display keeps Tab as text: Ctrl+Tab and Ctrl+Shift+Tab move on from it.
    toolkit::leaveWithCtrlTab(textBox4);
    for (QWidget *box : std::initializer_list<QWidget *>{textBox4, textBox1, textBox2, textBox6}) {
        toolkit::typeDecimalSeparatorOnKeypad(box);
    }

    // Dialog components.
    fontDialog1.font = sansSerif(11.26957);
    fontDialog1.showColor = true;
    fontDialog1.showApply = true;
    printDialog1.allowCurrentPage = true;
    printDialog1.allowSelection = true;
    printDialog1.allowSomePages = true;
    printDocument1.documentName = windowTitle();
    printDocument1.printPage = [this](toolkit::PageSurface &surface) {
        return printDocument1_PrintPage(surface);
    };

    // This window's share of the table commands and its calculator.
    tables::TableSettings settings;
    settings.grid = dataGridView1;
    settings.findField = textBox3;
    settings.datePicker = dateTimePicker1;
    settings.copyBuffer = textBox4;
    settings.cellCopyTarget = textBox1;
    settings.cutted = &cutted;
    settings.currentPrintRow = &currentPrintRow;
    settings.printDocument = &printDocument1;
    settings.printDialog = &printDialog1;
    settings.saveFileDialog = &saveFileDialog1;
    settings.fontDialog = &fontDialog1;
    settings.keyRoutes
        = {копироватьРядToolStripMenuItem, копироватьСодержимоеЯчейкиToolStripMenuItem,
           вставитьСкопированныйРядВТаблицуToolStripMenuItem, вставитьВЯчейкуToolStripMenuItem};
    settings.deleteSelectMessage = u"Выберите строки для удаления"_s;
    settings.deleteRefusedMessage = u"Не могу удалить строку с этим номером"_s;
    settings.returnQuestion = u"Сохранить изменения в файле в \"Таблице для расчётов\"?"_s;
    settings.closingQuestion = settings.returnQuestion;
    settings.addRowNeedsColumns = true;
    settings.clearTable = tables::ClearTable::OnlyNewRow;
    // The first type is preselected: with the second, a plain name would get the extension .rtf
    // for a file of tab-separated text.
    settings.saveDialogPreset = tables::SaveDialogPreset{
        u"Текстовые файлы(*.txt)|*.txt|RTF файлы(*.rtf)|*.rtf|CSV(*.*)|*.csv|Все файлы(*.*)|*.*"_s,
        1, true};
    m_table = std::make_unique<tables::TableCommands>(settings, m_services);
    m_registers = std::make_unique<calc::TextBoxRegisters>(textBox1, textBox2, textBox4, textBox5,
                                                           textBox6);
    m_calculator
        = std::make_unique<calc::Calculator>(*m_registers, *dataGridView1, m_services.dialogs);

    wireEvents();
    centreOnScreen();
}

void MyForm3::wireEvents()
{
    toolkit::Dialogs &dialogs = m_services.dialogs;
    const std::pair<QAction *, void (MyForm3::*)()> items[] = {
        {вернутьсяВМенюToolStripMenuItem, &MyForm3::вернутьсяВМенюToolStripMenuItem_Click},
        {открытьToolStripMenuItem, &MyForm3::открытьToolStripMenuItem_Click},
        {сохранитьToolStripMenuItem, &MyForm3::сохранитьToolStripMenuItem_Click},
        {закрытьToolStripMenuItem, &MyForm3::закрытьToolStripMenuItem_Click},
        {печатьToolStripMenuItem, &MyForm3::печатьToolStripMenuItem_Click},
        {копироватьСодержимоеЯчейкиToolStripMenuItem,
         &MyForm3::копироватьСодержимоеЯчейкиToolStripMenuItem_Click},
        {вставитьВЯчейкуToolStripMenuItem, &MyForm3::вставитьВЯчейкуToolStripMenuItem_Click},
        {копироватьРядToolStripMenuItem, &MyForm3::копироватьРядToolStripMenuItem_Click},
        {вставитьСкопированныйРядВТаблицуToolStripMenuItem,
         &MyForm3::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click},
        {скрытьРядToolStripMenuItem, &MyForm3::скрытьРядToolStripMenuItem_Click},
        {показатьВсюТаблицуToolStripMenuItem, &MyForm3::показатьВсюТаблицуToolStripMenuItem_Click},
        {предварительныйПросмотрТаблицыToolStripMenuItem,
         &MyForm3::предварительныйПросмотрТаблицыToolStripMenuItem_Click},
        {добавитьРядToolStripMenuItem, &MyForm3::добавитьРядToolStripMenuItem_Click},
        {добавитьКолонкуToolStripMenuItem, &MyForm3::добавитьКолонкуToolStripMenuItem_Click},
        {шрифтToolStripMenuItem, &MyForm3::шрифтToolStripMenuItem_Click},
        {выделитьЯчейкуToolStripMenuItem->menuAction(),
         &MyForm3::выделитьЯчейкуToolStripMenuItem_Click},
        {выделениеЯчейкиToolStripMenuItem, &MyForm3::выделениеЯчейкиToolStripMenuItem_Click},
        {отменитьВыделениеToolStripMenuItem, &MyForm3::отменитьВыделениеToolStripMenuItem_Click},
        {объединитToolStripMenuItem, &MyForm3::объединитToolStripMenuItem_Click},
        {очиститьОдинРядToolStripMenuItem, &MyForm3::очиститьОдинРядToolStripMenuItem_Click},
        {удалитьРядToolStripMenuItem, &MyForm3::удалитьРядToolStripMenuItem_Click},
        {удалитьКолонкуToolStripMenuItem, &MyForm3::удалитьКолонкуToolStripMenuItem_Click},
        {очиститьВсёToolStripMenuItem, &MyForm3::очиститьВсёToolStripMenuItem_Click},
        {сложениеToolStripMenuItem, &MyForm3::сложениеToolStripMenuItem_Click},
        {вычитаниеToolStripMenuItem, &MyForm3::вычитаниеToolStripMenuItem_Click},
        {умножениеToolStripMenuItem, &MyForm3::умножениеToolStripMenuItem_Click},
        {делениеToolStripMenuItem, &MyForm3::делениеToolStripMenuItem_Click},
        {квадратЧислаToolStripMenuItem, &MyForm3::квадратЧислаToolStripMenuItem_Click},
        {кореньКвадратныйИзЧислаToolStripMenuItem,
         &MyForm3::кореньКвадратныйИзЧислаToolStripMenuItem_Click},
        {суммаВыделенныхЯчеекToolStripMenuItem,
         &MyForm3::суммаВыделенныхЯчеекToolStripMenuItem_Click},
        {помощьToolStripMenuItem, &MyForm3::помощьToolStripMenuItem_Click},
        {оПрограммеToolStripMenuItem1, &MyForm3::оПрограммеToolStripMenuItem1_Click},
        {копироватьСодержимоеЯчейкиToolStripMenuItem1,
         &MyForm3::копироватьСодержимоеЯчейкиToolStripMenuItem1_Click},
        {вставитьВЯчейкуToolStripMenuItem1, &MyForm3::вставитьВЯчейкуToolStripMenuItem1_Click},
        {копироватьРядToolStripMenuItem1, &MyForm3::копироватьРядToolStripMenuItem1_Click},
        {вставитьСкопированныйРядВТаблицуToolStripMenuItem1,
         &MyForm3::вставитьСкопированныйРядВТаблицуToolStripMenuItem1_Click},
        {скрытьРядToolStripMenuItem1, &MyForm3::скрытьРядToolStripMenuItem1_Click},
        {показатьВсюТаблицуToolStripMenuItem1,
         &MyForm3::показатьВсюТаблицуToolStripMenuItem1_Click},
        {добавитьРядToolStripMenuItem1, &MyForm3::добавитьРядToolStripMenuItem1_Click},
        {шрифтToolStripMenuItem1, &MyForm3::шрифтToolStripMenuItem1_Click},
        {выделениеЯчейкиToolStripMenuItem1, &MyForm3::выделениеЯчейкиToolStripMenuItem1_Click},
        {отменитьВыделениеЯчейкиToolStripMenuItem,
         &MyForm3::отменитьВыделениеЯчейкиToolStripMenuItem_Click},
    };
    for (auto [item, handler] : items) {
        toolkit::onClick(item, this, dialogs, handler);
    }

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
        toolkit::guarded(m_services.dialogs, [this] { checkBox1_CheckedChanged(); });
    });
    connect(textBox5, &QPlainTextEdit::textChanged, this, [this] { textBox5_TextChanged(); });
    m_keyPreview = new tables::KeyPreview(this, [this](QKeyEvent &e) {
        toolkit::guarded(m_services.dialogs, [this, &e] { MyForm3_KeyDown(e); });
    });
}
