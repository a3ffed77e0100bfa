// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The calculation table window: a grid of 18 text columns for any data, a two-operand calculator
// above it with a memory panel, a find box and a date button. The grid commands it shares with the
// budget window (rows and cells, clipboard, files, printing, the return and closing questions)
// are the window's own tables::TableCommands, set up with this window's controls, messages and
// save dialog settings; the calculator and its memory are calc::Calculator over the window's text
// boxes; cell merging and column deletion are in Merge.h. Every handler is one line naming the
// command it runs; InitializeComponent (MyForm3_layout.cpp) builds the controls and the wiring.

#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Printing.h"

#include <memory>

// Holds the window's state in plain fields and lends it out by address. The build methods fill the
// control, menu and action pointers, buildCommands passes a selection of them to m_table and
// m_registers, and m_calculator works on those registers and the same grid. Events come back
// through the public handlers. Several text boxes therefore have more than one user, and changing
// what one of them holds can affect both the calculator and the table commands.
class QAction;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace toolkit {
class DateTimePicker;
class Grid;
struct CellPaintingArgs;
struct Services;
} // namespace toolkit

namespace tables {
class KeyPreview;
class TableCommands;
} // namespace tables

namespace calc {
class Calculator;
class TextBoxRegisters;
} // namespace calc

// The handlers are public members addressed by pointer in the menu tables and in wireEvents. The
// control pointers are null until the constructor has run InitializeComponent. The widgets have Qt
// parents inside the window and are deleted with it, so nothing here deletes them by hand.
class MyForm3 : public toolkit::Form
{
    Q_OBJECT
public:
    // On return the controls, commands and wiring are complete, but the table has not been given
    // its start state; that waits for onLoad.
    explicit MyForm3(toolkit::Services &services, QWidget *parent = nullptr);
    ~MyForm3() override;

    // Window events.
    void MyForm3_Load();
    void MyForm3_FormClosing(toolkit::FormClosingEventArgs &e);
    void MyForm3_KeyDown(QKeyEvent &e);
    void MyForm3_KeyPress();

    // "Файл".
    void вернутьсяВМенюToolStripMenuItem_Click();
    void открытьToolStripMenuItem_Click();
    void сохранитьToolStripMenuItem_Click();
    void закрытьToolStripMenuItem_Click();
    void печатьToolStripMenuItem_Click();

    // "Редактировать" and the context menu.
    void копироватьСодержимоеЯчейкиToolStripMenuItem_Click();
    void копироватьСодержимоеЯчейкиToolStripMenuItem1_Click();
    void вставитьВЯчейкуToolStripMenuItem_Click();
    void вставитьВЯчейкуToolStripMenuItem1_Click();
    void копироватьРядToolStripMenuItem_Click();
    void копироватьРядToolStripMenuItem1_Click();
    void вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click();
    void вставитьСкопированныйРядВТаблицуToolStripMenuItem1_Click();
    void скрытьРядToolStripMenuItem_Click();
    void скрытьРядToolStripMenuItem1_Click();
    void показатьВсюТаблицуToolStripMenuItem_Click();
    void показатьВсюТаблицуToolStripMenuItem1_Click();
    void предварительныйПросмотрТаблицыToolStripMenuItem_Click();

    // "Действия с таблицей" and the context menu.
    void добавитьРядToolStripMenuItem_Click();
    void добавитьРядToolStripMenuItem1_Click();
    void добавитьКолонкуToolStripMenuItem_Click();
    void шрифтToolStripMenuItem_Click();
    void шрифтToolStripMenuItem1_Click();
    // Belongs to an entry that opens a submenu, which is why its field further down is a QMenu and
    // not a QAction.
    void выделитьЯчейкуToolStripMenuItem_Click();
    void выделениеЯчейкиToolStripMenuItem_Click();
    void выделениеЯчейкиToolStripMenuItem1_Click();
    void отменитьВыделениеToolStripMenuItem_Click();
    // A context menu handler although its name lacks the closing 1; its main menu twin is
    // отменитьВыделениеToolStripMenuItem_Click.
    void отменитьВыделениеЯчейкиToolStripMenuItem_Click();
    void объединитToolStripMenuItem_Click();
    void очиститьОдинРядToolStripMenuItem_Click();
    void удалитьРядToolStripMenuItem_Click();
    void удалитьКолонкуToolStripMenuItem_Click();
    void очиститьВсёToolStripMenuItem_Click();

    // "Арифметические действия".
    void сложениеToolStripMenuItem_Click();
    void вычитаниеToolStripMenuItem_Click();
    void умножениеToolStripMenuItem_Click();
    void делениеToolStripMenuItem_Click();
    void квадратЧислаToolStripMenuItem_Click();
    void кореньКвадратныйИзЧислаToolStripMenuItem_Click();
    void суммаВыделенныхЯчеекToolStripMenuItem_Click();

    // "О программе".
    void помощьToolStripMenuItem_Click();
    // Here the 1 only sets the entry apart from the top-level menu of the same name; it is not a
    // context menu item.
    void оПрограммеToolStripMenuItem1_Click();

    // Calculator, memory panel, find and date.
    void button1_Click();
    void button2_Click();
    void button10_Click();
    void checkBox1_CheckedChanged();
    void button3_Click();
    void button4_Click();
    void button7_Click();
    void button5_Click();
    void button6_Click();
    void button8_Click();
    void button9_Click();

    // Grid and printing events.
    void dataGridView1_CellPainting(toolkit::CellPaintingArgs &e);
    void dataGridView1_RowPostPaint(int row);
    void dataGridView1_CellBeginEdit();
    void dataGridView1_CellContentClick();
    void dataGridView1_CellValidated();
    bool printDocument1_PrintPage(toolkit::PageSurface &surface);
    void textBox5_TextChanged();
    void panel1_Paint();

protected:
    // The form's virtual hooks; they forward to the public MyForm3_FormClosing and MyForm3_Load.
    void onFormClosing(toolkit::FormClosingEventArgs &e) override;
    void onLoad() override;

private:
    void InitializeComponent();
    // The build steps are declared in the order InitializeComponent calls them, and later ones use
    // what earlier ones made.
    void buildMenus();
    void buildContextMenu();
    void buildGrid();
    void buildCalculator();
    void buildDatePickers();
    void buildKeyboardPaths();
    void buildCommands();
    void wireEvents();

    // Not owned, and also handed to m_table and to callbacks, so the services have to outlive the
    // window.
    toolkit::Services &m_services;

    // Fields of the shared table commands.
    bool cutted = false;
    // Like cutted, lent to m_table by address. Being a field, it keeps its value between calls of
    // the print callback, and being declared ahead of m_table, it is destroyed after it.
    int currentPrintRow = 0;

    // Dialog components.
    toolkit::FileRequest saveFileDialog1;
    // Preset in buildCommands with a font and with the colour and Apply options switched on.
    toolkit::FontRequest fontDialog1;
    toolkit::PrintDialogOptions printDialog1;
    // Its printPage callback captures this, so the document must not be used after the window is
    // gone.
    toolkit::PrintDocument printDocument1;

    // Controls.
    QMenuBar *menuStrip1 = nullptr;
    // The one grid behind m_table, m_calculator and the merge and column functions. Focus policy
    // and the context menu are set on its view(), not on the Grid object.
    toolkit::Grid *dataGridView1 = nullptr;
    // Has two users: it is the calculator's display through m_registers and the copy buffer of
    // m_table.
    QPlainTextEdit *textBox4 = nullptr;
    QPushButton *button1 = nullptr;
    // Also shared: the first operand's box is the cellCopyTarget of m_table as well.
    QPlainTextEdit *textBox1 = nullptr;
    QPushButton *button2 = nullptr;
    QPlainTextEdit *textBox2 = nullptr;
    // Hidden from the start, yet still one of the boxes m_registers is built on.
    QPlainTextEdit *textBox5 = nullptr;
    QPushButton *button10 = nullptr;
    QCheckBox *checkBox1 = nullptr;
    QPushButton *button8 = nullptr;
    // The find box; it is the one numbered box left out of m_registers.
    QPlainTextEdit *textBox3 = nullptr;
    // Parent of the five memory keys and textBox6, so hiding the panel hides them all.
    QFrame *panel1 = nullptr;
    QPushButton *button3 = nullptr;
    QPushButton *button4 = nullptr;
    QPushButton *button7 = nullptr;
    QPushButton *button5 = nullptr;
    QPushButton *button6 = nullptr;
    QLineEdit *textBox6 = nullptr;
    QPushButton *button9 = nullptr;
    toolkit::DateTimePicker *dateTimePicker2 = nullptr;
    // Placed outside the visible client area, but it is the picker that m_table receives.
    toolkit::DateTimePicker *dateTimePicker1 = nullptr;

    // Main menu.
    QMenu *файлToolStripMenuItem = nullptr;
    QAction *вернутьсяВМенюToolStripMenuItem = nullptr;
    QAction *открытьToolStripMenuItem = nullptr;
    QAction *сохранитьToolStripMenuItem = nullptr;
    QAction *закрытьToolStripMenuItem = nullptr;
    QAction *печатьToolStripMenuItem = nullptr;
    // A blank entry with no handler, which leaves a gap between two menus of the bar.
    QAction *toolStripMenuItem1 = nullptr;
    QMenu *редактироватьToolStripMenuItem = nullptr;
    QAction *копироватьСодержимоеЯчейкиToolStripMenuItem = nullptr;
    QAction *вставитьВЯчейкуToolStripMenuItem = nullptr;
    QAction *копироватьРядToolStripMenuItem = nullptr;
    QAction *вставитьСкопированныйРядВТаблицуToolStripMenuItem = nullptr;
    QAction *скрытьРядToolStripMenuItem = nullptr;
    QAction *показатьВсюТаблицуToolStripMenuItem = nullptr;
    QAction *предварительныйПросмотрТаблицыToolStripMenuItem = nullptr;
    QMenu *действияСТаблицейToolStripMenuItem = nullptr;
    QAction *добавитьРядToolStripMenuItem = nullptr;
    QAction *добавитьКолонкуToolStripMenuItem = nullptr;
    QAction *шрифтToolStripMenuItem = nullptr;
    QMenu *выделитьЯчейкуToolStripMenuItem = nullptr;
    QAction *выделениеЯчейкиToolStripMenuItem = nullptr;
    QAction *отменитьВыделениеToolStripMenuItem = nullptr;
    QAction *объединитToolStripMenuItem = nullptr;
    QAction *toolStripMenuItem2 = nullptr;
    QMenu *нЕОБРАТИМЫЕИЗМЕНЕНИЯТАБЛИЦЫToolStripMenuItem = nullptr;
    QAction *очиститьОдинРядToolStripMenuItem = nullptr;
    QAction *удалитьРядToolStripMenuItem = nullptr;
    QAction *удалитьКолонкуToolStripMenuItem = nullptr;
    QAction *очиститьВсёToolStripMenuItem = nullptr;
    QMenu *арифметическиеДействияToolStripMenuItem = nullptr;
    QAction *сложениеToolStripMenuItem = nullptr;
    QAction *вычитаниеToolStripMenuItem = nullptr;
    QAction *умножениеToolStripMenuItem = nullptr;
    QAction *делениеToolStripMenuItem = nullptr;
    QAction *квадратЧислаToolStripMenuItem = nullptr;
    QAction *кореньКвадратныйИзЧислаToolStripMenuItem = nullptr;
    QAction *суммаВыделенныхЯчеекToolStripMenuItem = nullptr;
    QMenu *оПрограммеToolStripMenuItem = nullptr;
    QAction *помощьToolStripMenuItem = nullptr;
    QAction *оПрограммеToolStripMenuItem1 = nullptr;

    // Context menu.
    QMenu *contextMenuStrip1 = nullptr;
    QAction *копироватьСодержимоеЯчейкиToolStripMenuItem1 = nullptr;
    QAction *вставитьВЯчейкуToolStripMenuItem1 = nullptr;
    QAction *копироватьРядToolStripMenuItem1 = nullptr;
    QAction *вставитьСкопированныйРядВТаблицуToolStripMenuItem1 = nullptr;
    QAction *скрытьРядToolStripMenuItem1 = nullptr;
    QAction *показатьВсюТаблицуToolStripMenuItem1 = nullptr;
    QAction *добавитьРядToolStripMenuItem1 = nullptr;
    QAction *шрифтToolStripMenuItem1 = nullptr;
    QAction *выделениеЯчейкиToolStripMenuItem1 = nullptr;
    QAction *отменитьВыделениеЯчейкиToolStripMenuItem = nullptr;

    // The window's own instances of the commands.
    std::unique_ptr<tables::TableCommands> m_table;
    // Declared before m_calculator, which is built on *m_registers. Members are destroyed in
    // reverse order, so the calculator goes first. The widgets go later still, when the base class
    // deletes its children.
    std::unique_ptr<calc::TextBoxRegisters> m_registers;
    std::unique_ptr<calc::Calculator> m_calculator;
    tables::KeyPreview *m_keyPreview = nullptr;
};
