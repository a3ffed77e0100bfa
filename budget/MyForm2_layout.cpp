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
#include "toolkit/Grid.h"
#include "toolkit/Guard.h"
#include "toolkit/KeypadDecimal.h"
#include "toolkit/MenuColours.h"
#include "toolkit/Services.h"
#include "toolkit/WholeText.h"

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
    return QPalette().color(QPalette::Active, role);
}

// Where the design gives a background, the text colour that goes with it is given too: a dark
// desktop theme would write its own light text on it.
const QString popupButtonStyle = u"QPushButton { background: LightSkyBlue; color: black; "
                                 "border: 1px solid "
                                 "#7a9bb0; } QPushButton:hover { border: 1px solid black; } "
                                 "QPushButton:pressed { background: #a9d4ee; }"_s;

} // namespace

void MyForm2::InitializeComponent()
{
    setObjectName(u"MyForm2"_s);
    setWindowTitle(u"Таблица \"Бюджет\""_s);
    setWindowIcon(resources::budgetIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const QFont windowFont = makeFont(u"Times New Roman"_s, 11.89565, true);
    setFont(windowFont);
    setDesignCell(QSize(12, 23));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(u"LightBlue"_s));
    setPalette(palette);
    setAutoFillBackground(true);

    // Menus.
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(u"menuStrip1"_s);
    // The top-level items are bold; the items below them keep the strip's own font.
    const QFont stripFont = makeFont(u"Segoe UI"_s, 13.77391);
    menuStrip1->setFont(makeFont(u"Segoe UI"_s, 13.14783, true));
    menuStrip1->setFixedHeight(sy(38));
    menuStrip1->setStyleSheet(u"QMenuBar { background: PaleTurquoise; }"
                              "QMenuBar::item { background: transparent; color: black; }"
                              "QMenuBar::item:selected { background: #b8f0f0; }"_s);
    setMenuBar(menuStrip1);
    const auto addMenu = [&](QMenu *&menu, const char *name, const QString &caption) {
        menu = menuStrip1->addMenu(caption);
        menu->setObjectName(QString::fromUtf8(name));
        menu->menuAction()->setObjectName(QString::fromUtf8(name));
        menu->setFont(stripFont);
    };
    const auto addItem = [](QMenu *menu, QAction *&item, const char *name, const QString &caption) {
        item = menu->addAction(caption);
        item->setObjectName(QString::fromUtf8(name));
    };

    addMenu(файлToolStripMenuItem, "файлToolStripMenuItem", u"Файл"_s);
    addItem(файлToolStripMenuItem, вернутьсяВМенюToolStripMenuItem,
            "вернутьсяВМенюToolStripMenuItem", u"Возврат в основное меню"_s);
    addItem(файлToolStripMenuItem, открытьToolStripMenuItem, "открытьToolStripMenuItem",
            u"Открыть"_s);
    addItem(файлToolStripMenuItem, сохранитьToolStripMenuItem, "сохранитьToolStripMenuItem",
            u"Сохранить"_s);
    addItem(файлToolStripMenuItem, закрытьПрограммуToolStripMenuItem,
            "закрытьПрограммуToolStripMenuItem", u"Закрыть"_s);
    addItem(файлToolStripMenuItem, печатьЭкраннойЧастиТаблицыToolStripMenuItem,
            "печатьЭкраннойЧастиТаблицыToolStripMenuItem", u"Печать таблицы"_s);

    addMenu(редактироватьToolStripMenuItem, "редактироватьToolStripMenuItem", u"Редактировать"_s);
    addItem(редактироватьToolStripMenuItem, копироватьЯчейкуToolStripMenuItem,
            "копироватьЯчейкуToolStripMenuItem", u"Копировать данные из  ячейки"_s);
    addItem(редактироватьToolStripMenuItem, вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem,
            "вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem",
            u"Вставить данные из скопированной  ячейки"_s);
    addItem(редактироватьToolStripMenuItem, копироватьToolStripMenuItem,
            "копироватьToolStripMenuItem", u"Копировать ряд"_s);
    addItem(редактироватьToolStripMenuItem, вставитьToolStripMenuItem, "вставитьToolStripMenuItem",
            u"Вставить скопированный ряд в таблицу"_s);
    addItem(редактироватьToolStripMenuItem, добавитьРядToolStripMenuItem,
            "добавитьРядToolStripMenuItem", u"Добавить ряд"_s);
    addItem(редактироватьToolStripMenuItem, скрытьРядToolStripMenuItem,
            "скрытьРядToolStripMenuItem", u"Скрыть ряд"_s);
    addItem(редактироватьToolStripMenuItem, показатьВсюТаблицуToolStripMenuItem,
            "показатьВсюТаблицуToolStripMenuItem", u"Показать всю таблицу"_s);

    addMenu(действияСТаблицейToolStripMenuItem, "действияСТаблицейToolStripMenuItem",
            u"Действия с таблицей"_s);
    addItem(действияСТаблицейToolStripMenuItem, шрифтToolStripMenuItem, "шрифтToolStripMenuItem",
            u"Шрифт"_s);
    addItem(действияСТаблицейToolStripMenuItem, выделитьЯчейкуToolStripMenuItem,
            "выделитьЯчейкуToolStripMenuItem", u"Выделить ячейку"_s);
    addItem(действияСТаблицейToolStripMenuItem, toolStripMenuItem2, "toolStripMenuItem2",
            u"Отмена выделения ячейки"_s);
    addItem(действияСТаблицейToolStripMenuItem, предварительныйПросмотрТаблицыToolStripMenuItem,
            "предварительныйПросмотрТаблицыToolStripMenuItem",
            u"Предварительный просмотр таблицы"_s);
    addItem(действияСТаблицейToolStripMenuItem, toolStripMenuItem4, "toolStripMenuItem4", u" "_s);
    addItem(действияСТаблицейToolStripMenuItem, toolStripMenuItem3, "toolStripMenuItem3", u" "_s);
    необратимыеИзмененияТаблицыToolStripMenuItem
        = действияСТаблицейToolStripMenuItem->addMenu(u"Необратимые изменения таблицы"_s);
    необратимыеИзмененияТаблицыToolStripMenuItem->setObjectName(
        u"необратимыеИзмененияТаблицыToolStripMenuItem"_s);
    необратимыеИзмененияТаблицыToolStripMenuItem->menuAction()->setObjectName(
        u"необратимыеИзмененияТаблицыToolStripMenuItem"_s);
    toolkit::setMenuItemColours(действияСТаблицейToolStripMenuItem,
                                необратимыеИзмененияТаблицыToolStripMenuItem->menuAction(),
                                QColor(u"LightGray"_s), QColor(u"Firebrick"_s));
    addItem(необратимыеИзмененияТаблицыToolStripMenuItem, очиститьОдинРядToolStripMenuItem1,
            "очиститьОдинРядToolStripMenuItem1", u"Очистить один ряд"_s);
    addItem(необратимыеИзмененияТаблицыToolStripMenuItem, удалитьРядToolStripMenuItem,
            "удалитьРядToolStripMenuItem", u"Удалить ряд"_s);
    addItem(необратимыеИзмененияТаблицыToolStripMenuItem, очиститьВСЮТаблицуToolStripMenuItem,
            "очиститьВСЮТаблицуToolStripMenuItem", u"Очистить ВСЮ таблицу"_s);

    addMenu(оПрограммеToolStripMenuItem, "оПрограммеToolStripMenuItem", u"Дополнительно"_s);
    addItem(оПрограммеToolStripMenuItem, помощьToolStripMenuItem, "помощьToolStripMenuItem",
            u"Краткое описание возможностей программы"_s);
    addItem(оПрограммеToolStripMenuItem, оПрограммеToolStripMenuItem1,
            "оПрограммеToolStripMenuItem1", u"О программе"_s);

    contextMenuStrip1 = new QMenu(this);
    contextMenuStrip1->setObjectName(u"contextMenuStrip1"_s);
    addItem(contextMenuStrip1, копироватьЯчейкуToolStripMenuItem1,
            "копироватьЯчейкуToolStripMenuItem1", u"Копировать данные из  ячейки"_s);
    addItem(contextMenuStrip1, вставитьИзСкопированнойЯчейкиToolStripMenuItem,
            "вставитьИзСкопированнойЯчейкиToolStripMenuItem",
            u"Вставить данные из скопированной ячейки"_s);
    addItem(contextMenuStrip1, копироватьРядToolStripMenuItem, "копироватьРядToolStripMenuItem",
            u"Копировать ряд"_s);
    копироватьРядToolStripMenuItem->setFont(makeFont(u"Segoe UI"_s, 11.26957));
    addItem(contextMenuStrip1, вставитьСкопированныйРядВТаблицуToolStripMenuItem,
            "вставитьСкопированныйРядВТаблицуToolStripMenuItem",
            u"Вставить скопированный ряд в таблицу"_s);
    addItem(contextMenuStrip1, скрытьРядToolStripMenuItem1, "скрытьРядToolStripMenuItem1",
            u"Скрыть ряд"_s);
    addItem(contextMenuStrip1, показатьВсюТаблицуToolStripMenuItem1,
            "показатьВсюТаблицуToolStripMenuItem1", u"Показать всю таблицу"_s);
    addItem(contextMenuStrip1, шрифтToolStripMenuItem1, "шрифтToolStripMenuItem1", u"Шрифт"_s);
    addItem(contextMenuStrip1, выделитьЯчейкуToolStripMenuItem1, "выделитьЯчейкуToolStripMenuItem1",
            u"Выделить ячейку"_s);
    addItem(contextMenuStrip1, отменаВыделенияЯчейкиToolStripMenuItem,
            "отменаВыделенияЯчейкиToolStripMenuItem", u"Отмена выделения ячейки"_s);

    // Positions are design client coordinates, the menu strip's included: the date button and
    // picker lie over the menu strip's right end. So the controls are the window's own children
    // and the central widget is only the background.
    auto *client = new QWidget(this);
    client->setObjectName(u"clientArea"_s);
    setCentralWidget(client);
    const auto place = [&](QWidget *widget, const char *name, int x, int y, int width, int height) {
        widget->setObjectName(QString::fromUtf8(name));
        widget->setGeometry(scaled(x, y, width, height));
    };

    button4 = new QPushButton(u"Дата:"_s, this);
    place(button4, "button4", 1047, 5, 75, 29);
    button4->setStyleSheet(popupButtonStyle);

    statusStrip1 = new QStatusBar(this);
    statusStrip1->setObjectName(u"statusStrip1"_s);
    statusStrip1->setFixedHeight(sy(22));
    statusStrip1->setSizeGripEnabled(false);
    setStatusBar(statusStrip1);

    button2 = new QPushButton(u"Итоговая сумма:"_s, this);
    place(button2, "button2", 12, 54, 201, 37);
    button2->setStyleSheet(u"QPushButton { background: MediumBlue; color: PapayaWhip; "
                           "border: 1px solid navy; padding: 2px; }"_s);

    textBox4 = new QPlainTextEdit(this);
    place(textBox4, "textBox4", 880, 2, 140, 35);
    textBox4->setFont(makeFont(u"Times New Roman"_s, 16.27826, true));
    textBox4->setVisible(false);
    textBox4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(textBox4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenuStrip1->popup(textBox4->mapToGlobal(at)); });

    dateTimePicker1
        = new toolkit::DateTimePicker(m_services.clock, toolkit::DateFormat::Short, this);
    place(dateTimePicker1, "dateTimePicker1", 1128, 5, 209, 30);

    button1 = new QPushButton(u"Найти:"_s, this);
    place(button1, "button1", 1199, 41, 96, 33);
    button1->setStyleSheet(popupButtonStyle);

    textBox12 = new QLineEdit(this);
    place(textBox12, "textBox12", 1165, 80, 151, 30);

    button3 = new QPushButton(u"Новый расчёт"_s, this);
    place(button3, "button3", 1006, 45, 144, 54);
    button3->setStyleSheet(popupButtonStyle);

    textBox3 = new QLineEdit(this);
    place(textBox3, "textBox3", 829, 56, 161, 33);
    textBox3->setFont(makeFont(u"Microsoft Sans Serif"_s, 13.77391, true));
    textBox3->setStyleSheet(u"QLineEdit { color: DarkBlue; background: white; }"_s);
    textBox3->setCursor(Qt::ArrowCursor);
    toolkit::typeDecimalSeparatorOnKeypad(textBox3); // the limit is a number typed by hand

    label2 = new QLabel(u"Лимит средств:"_s, this);
    place(label2, "label2", 671, 63, 152, 23);
    label2->setAlignment(Qt::AlignCenter);
    label2->setStyleSheet(u"QLabel { background: white; color: black; }"_s);
    label2->adjustSize();

    textBox2 = new QLineEdit(this);
    place(textBox2, "textBox2", 491, 56, 159, 34);
    textBox2->setFont(makeFont(u"Times New Roman"_s, 13.77391, true));
    textBox2->setStyleSheet(u"QLineEdit { color: DarkRed; background: white; }"_s);

    label3 = new QLabel(u"Баланс:"_s, this);
    place(label3, "label3", 403, 61, 82, 23);
    label3->setStyleSheet(u"QLabel { background: white; color: black; }"_s);
    label3->adjustSize();

    textBox1 = new QLineEdit(this);
    place(textBox1, "textBox1", 219, 54, 160, 38);
    textBox1->setFont(makeFont(u"Microsoft Sans Serif"_s, 16.27826, true, true));
    // The value fields take a smaller font for a value longer than they were drawn for.
    for (QLineEdit *value : {textBox1, textBox2, textBox3}) {
        toolkit::keepTextWhole(value);
    }

    // The grid.
    dataGridView1 = new toolkit::Grid(this);
    place(dataGridView1, "dataGridView1", 12, 116, 1444, 638);
    dataGridView1->setBackgroundColor(Qt::white);
    dataGridView1->setGridColor(QColor(u"IndianRed"_s));
    const Qt::Alignment middleLeft = Qt::AlignLeft | Qt::AlignVCenter;
    dataGridView1->setDefaultCellStyle({systemColor(QPalette::Base), systemColor(QPalette::Text),
                                        windowFont, systemColor(QPalette::Highlight),
                                        systemColor(QPalette::HighlightedText), middleLeft, true});
    dataGridView1->setRowHeadersDefaultCellStyle(
        {systemColor(QPalette::Button), systemColor(QPalette::WindowText), windowFont,
         QColor(u"MediumBlue"_s), QColor(u"Bisque"_s), middleLeft, true}); // Bisque reads on it
    // The rows' Black text goes with the light window colour it was drawn for.
    dataGridView1->setRowsDefaultCellStyle(
        {Qt::white, Qt::black, {}, QColor(192, 255, 255), Qt::black, middleLeft, true});
    dataGridView1->setAlternatingRowsDefaultCellStyle(
        {QColor(u"OldLace"_s), {}, {}, {}, {}, {}, true});
    dataGridView1->setColumnHeadersHeight(sy(30));
    dataGridView1->setRowHeadersWidth(0);
    dataGridView1->setAutoRowHeights(true);
    // Name, header, width, minimum width, header tool tip, own layer, divider, sized to its
    // cells (header included, never below the minimum width).
    const toolkit::CellStyle itemColumn{{}, {}, {}, {}, {}, middleLeft, {}};
    const toolkit::GridColumn columns[] = {
        {u"Column1"_s, u"Дата"_s, sx(130), sx(6), {}, {}, 2, false},
        {u"Column2"_s, u"Наименование затрат"_s, sx(320), sx(320), {}, itemColumn, 2, true},
        {u"Column3"_s,
         u"Цена за единицу"_s,
         sx(170),
         sx(110),
         u"Цена за единицу товара"_s,
         {},
         1,
         true},
        {u"Column4"_s, u"Количество шт/кг/л"_s, sx(199), sx(150), {}, {}, 1, true},
        {u"Column5"_s, u"Сумма"_s, sx(150), sx(150), {}, {}, 0, true},
        {u"Column6"_s, u"Примечания"_s, sx(250), sx(6), {}, {}, 0, false},
        {u"Column7"_s, u"Лимит средств"_s, sx(180), sx(130), {}, {}, 0, false},
    };
    for (const toolkit::GridColumn &column : columns) {
        dataGridView1->appendColumn(column);
    }
    dataGridView1->setUserResizableColumns(false);
    // The grid's own Ctrl+C places its rendering on the program's clipboard.
    dataGridView1->setClipboard(&m_services.clipboard);
    QTableView *view = dataGridView1->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        contextMenuStrip1->popup(view->viewport()->mapToGlobal(at));
    });
    dataGridView1->onRowPostPaint = [this](int row) {
        dataGridView1_RowPostPaint(row);
    };

    // Stacking: the first control of the list lies on top.
    QWidget *const stacking[]
        = {menuStrip1, dataGridView1, textBox1, label3,          textBox2, label2,  textBox3,
           button3,    textBox12,     button1,  dateTimePicker1, textBox4, button2, button4};
    for (QWidget *widget : stacking) {
        widget->raise();
    }
    QWidget *const tabOrder[] = {dataGridView1, textBox1, textBox2,        textBox3, button3,
                                 textBox12,     button1,  dateTimePicker1, button2,  button4};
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
    for (const auto &[widget, name] : accessibleNames) {
        widget->setAccessibleName(name);
    }

    resize(scaled(QSize(1468, 779)));
    setFixedSize(size());

    // Components.
    printDocument1.documentName = windowTitle();
    printDocument1.printPage = [this](toolkit::PageSurface &e) {
        return printDocument1_PrintPage(e);
    };
    printDialog1 = {true, true, true};
    fontDialog1.font = makeFont(u"Microsoft Sans Serif"_s, 11.89565);
    fontDialog1.showColor = true;

    tables::TableSettings settings;
    settings.grid = dataGridView1;
    settings.findField = textBox12;
    settings.datePicker = dateTimePicker1;
    settings.copyBuffer = textBox4;
    settings.cellCopyTarget = textBox1;
    settings.limitField = textBox3;
    settings.cutted = &cutted;
    settings.currentPrintRow = &currentPrintRow;
    settings.printDocument = &printDocument1;
    settings.printDialog = &printDialog1;
    settings.saveFileDialog = &saveFileDialog1;
    settings.fontDialog = &fontDialog1;
    settings.keyRoutes
        = {копироватьToolStripMenuItem, копироватьЯчейкуToolStripMenuItem,
           вставитьToolStripMenuItem, вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem};
    settings.deleteSelectMessage = u"Выберите строки/ячейку для удаления"_s;
    settings.deleteRefusedMessage = u"Не могу удалить строку с индексом "_s;
    settings.deleteRefusedNamesRow = true;
    settings.returnQuestion = u"Сохранить изменения в файле в \"Таблице \"Бюджет\"?"_s;
    settings.closingQuestion = u"Сохранить изменения в файле в \"Таблице Бюджет\"?"_s;
    settings.clearTable = tables::ClearTable::KeepOneEmptyRow;
    settings.cellCopyClearsClipboard = true;
    settings.limitColumn = budget::limitColumn;
    settings.zeroedAfterSave = {budget::quantityColumn, budget::sumColumn};
    settings.landscape = true;
    m_table = std::make_unique<tables::TableCommands>(settings, m_services);
    m_budget = std::make_unique<budget::BudgetCommands>(*dataGridView1, textBox1, textBox2,
                                                        textBox3, m_services.dialogs);
    m_keyPreview = new tables::KeyPreview(this, [this](QKeyEvent &e) { MyForm2_KeyDown(e); });

    // Wiring.
    toolkit::Dialogs &dialogs = m_services.dialogs;
    const std::pair<QAction *, void (MyForm2::*)()> items[] = {
        {вернутьсяВМенюToolStripMenuItem, &MyForm2::вернутьсяВМенюToolStripMenuItem_Click},
        {открытьToolStripMenuItem, &MyForm2::открытьToolStripMenuItem_Click},
        {сохранитьToolStripMenuItem, &MyForm2::сохранитьToolStripMenuItem_Click},
        {закрытьПрограммуToolStripMenuItem, &MyForm2::закрытьПрограммуToolStripMenuItem_Click},
        {печатьЭкраннойЧастиТаблицыToolStripMenuItem,
         &MyForm2::печатьЭкраннойЧастиТаблицыToolStripMenuItem_Click},
        {копироватьЯчейкуToolStripMenuItem, &MyForm2::копироватьЯчейкуToolStripMenuItem_Click},
        {вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem,
         &MyForm2::вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem_Click},
        {копироватьToolStripMenuItem, &MyForm2::копироватьToolStripMenuItem_Click},
        {вставитьToolStripMenuItem, &MyForm2::вставитьToolStripMenuItem_Click},
        {добавитьРядToolStripMenuItem, &MyForm2::добавитьРядToolStripMenuItem_Click},
        {скрытьРядToolStripMenuItem, &MyForm2::скрытьРядToolStripMenuItem_Click},
        {показатьВсюТаблицуToolStripMenuItem, &MyForm2::показатьВсюТаблицуToolStripMenuItem_Click},
        {шрифтToolStripMenuItem, &MyForm2::шрифтToolStripMenuItem_Click},
        {выделитьЯчейкуToolStripMenuItem, &MyForm2::выделитьЯчейкуToolStripMenuItem_Click},
        {toolStripMenuItem2, &MyForm2::toolStripMenuItem2_Click},
        {предварительныйПросмотрТаблицыToolStripMenuItem,
         &MyForm2::предварительныйПросмотрТаблицыToolStripMenuItem_Click},
        {очиститьОдинРядToolStripMenuItem1, &MyForm2::очиститьОдинРядToolStripMenuItem1_Click},
        {удалитьРядToolStripMenuItem, &MyForm2::удалитьРядToolStripMenuItem_Click},
        {очиститьВСЮТаблицуToolStripMenuItem, &MyForm2::очиститьВСЮТаблицуToolStripMenuItem_Click},
        {помощьToolStripMenuItem, &MyForm2::помощьToolStripMenuItem_Click},
        {оПрограммеToolStripMenuItem1, &MyForm2::оПрограммеToolStripMenuItem1_Click},
        {копироватьЯчейкуToolStripMenuItem1, &MyForm2::копироватьЯчейкуToolStripMenuItem1_Click},
        {вставитьИзСкопированнойЯчейкиToolStripMenuItem,
         &MyForm2::вставитьИзСкопированнойЯчейкиToolStripMenuItem_Click},
        {копироватьРядToolStripMenuItem, &MyForm2::копироватьРядToolStripMenuItem_Click},
        {вставитьСкопированныйРядВТаблицуToolStripMenuItem,
         &MyForm2::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click},
        {скрытьРядToolStripMenuItem1, &MyForm2::скрытьРядToolStripMenuItem1_Click},
        {показатьВсюТаблицуToolStripMenuItem1,
         &MyForm2::показатьВсюТаблицуToolStripMenuItem1_Click},
        {шрифтToolStripMenuItem1, &MyForm2::шрифтToolStripMenuItem1_Click},
        {выделитьЯчейкуToolStripMenuItem1, &MyForm2::выделитьЯчейкуToolStripMenuItem1_Click},
        {отменаВыделенияЯчейкиToolStripMenuItem,
         &MyForm2::отменаВыделенияЯчейкиToolStripMenuItem_Click},
    };
    for (auto [item, handler] : items) {
        toolkit::onClick(item, this, dialogs, handler);
    }
    const std::pair<QPushButton *, void (MyForm2::*)()> buttons[] = {
        {button1, &MyForm2::button1_Click_1},
        {button2, &MyForm2::button2_Click},
        {button3, &MyForm2::button3_Click},
        {button4, &MyForm2::button4_Click},
    };
    for (auto [button, handler] : buttons) {
        toolkit::onClick(button, this, dialogs, handler);
    }
    connect(textBox3, &QLineEdit::textChanged, this,
            [this] { toolkit::guarded(m_services.dialogs, [this] { textBox3_TextChanged(); }); });
}
