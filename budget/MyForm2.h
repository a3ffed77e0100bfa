// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The budget window: a grid of seven columns (date, item, unit price, quantity, line sum, note,
// limit of funds) under the fields of the total, the balance and the limit, with the buttons
// that compute them and start a new calculation, a find field and a date stamp. It owns its
// controls and two fields (cutted, currentPrintRow); the grid commands it shares with the
// calculation window are tables::TableCommands, built from this window's settings, and the
// arithmetic is budget::BudgetCommands. Every handler is one line that names its command. The
// layout is in MyForm2_layout.cpp.

#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Printing.h"

#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace toolkit {
class DateTimePicker;
class Grid;
class PageSurface;
struct Services;
} // namespace toolkit

namespace tables {
class KeyPreview;
class TableCommands;
} // namespace tables

namespace budget {
class BudgetCommands;
}

class MyForm2 : public toolkit::Form
{
    Q_OBJECT // signals and slots stay ASCII: moc cannot read Cyrillic names
        public : explicit MyForm2(toolkit::Services &services, QWidget *parent = nullptr);
    ~MyForm2() override;

    // "Файл".
    void вернутьсяВМенюToolStripMenuItem_Click();
    void открытьToolStripMenuItem_Click();
    void сохранитьToolStripMenuItem_Click();
    void закрытьПрограммуToolStripMenuItem_Click();
    void печатьЭкраннойЧастиТаблицыToolStripMenuItem_Click();
    // "Редактировать".
    void копироватьЯчейкуToolStripMenuItem_Click();
    void вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem_Click();
    void копироватьToolStripMenuItem_Click();
    void вставитьToolStripMenuItem_Click();
    void добавитьРядToolStripMenuItem_Click();
    void скрытьРядToolStripMenuItem_Click();
    void показатьВсюТаблицуToolStripMenuItem_Click();
    // "Действия с таблицей".
    void шрифтToolStripMenuItem_Click();
    void выделитьЯчейкуToolStripMenuItem_Click();
    void toolStripMenuItem2_Click();
    void предварительныйПросмотрТаблицыToolStripMenuItem_Click();
    void очиститьОдинРядToolStripMenuItem1_Click();
    void удалитьРядToolStripMenuItem_Click();
    void очиститьВСЮТаблицуToolStripMenuItem_Click();
    // "Дополнительно".
    void помощьToolStripMenuItem_Click();
    void оПрограммеToolStripMenuItem1_Click();
    // Context menu.
    void копироватьЯчейкуToolStripMenuItem1_Click();
    void вставитьИзСкопированнойЯчейкиToolStripMenuItem_Click();
    void копироватьРядToolStripMenuItem_Click();
    void вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click();
    void скрытьРядToolStripMenuItem1_Click();
    void показатьВсюТаблицуToolStripMenuItem1_Click();
    void шрифтToolStripMenuItem1_Click();
    void выделитьЯчейкуToolStripMenuItem1_Click();
    void отменаВыделенияЯчейкиToolStripMenuItem_Click();
    // Buttons and fields.
    void button1_Click_1();
    void button2_Click();
    void button3_Click();
    void button4_Click();
    void textBox3_TextChanged();
    // Window and grid events.
    void MyForm2_Load();
    void MyForm2_FormClosing(toolkit::FormClosingEventArgs &e);
    void MyForm2_KeyDown(QKeyEvent &e);
    void dataGridView1_RowPostPaint(int row);
    bool printDocument1_PrintPage(toolkit::PageSurface &e);

protected:
    void onFormClosing(toolkit::FormClosingEventArgs &e) override;
    void onLoad() override;

private:
    void InitializeComponent();
    void buildMenus();
    void buildContextMenu();
    void buildControls();
    void buildGrid();
    void buildKeyboardPaths();
    void buildCommands();
    void wire();

    toolkit::Services &m_services;

    int currentPrintRow = 0;
    bool cutted = false;

    QMenuBar *menuStrip1 = nullptr;
    QMenu *файлToolStripMenuItem = nullptr;
    QAction *вернутьсяВМенюToolStripMenuItem = nullptr;
    QAction *открытьToolStripMenuItem = nullptr;
    QAction *сохранитьToolStripMenuItem = nullptr;
    QAction *закрытьПрограммуToolStripMenuItem = nullptr;
    QAction *печатьЭкраннойЧастиТаблицыToolStripMenuItem = nullptr;
    QMenu *редактироватьToolStripMenuItem = nullptr;
    QAction *копироватьЯчейкуToolStripMenuItem = nullptr;
    QAction *вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem = nullptr;
    QAction *копироватьToolStripMenuItem = nullptr;
    QAction *вставитьToolStripMenuItem = nullptr;
    QAction *добавитьРядToolStripMenuItem = nullptr;
    QAction *скрытьРядToolStripMenuItem = nullptr;
    QAction *показатьВсюТаблицуToolStripMenuItem = nullptr;
    QMenu *действияСТаблицейToolStripMenuItem = nullptr;
    QAction *шрифтToolStripMenuItem = nullptr;
    QAction *выделитьЯчейкуToolStripMenuItem = nullptr;
    QAction *toolStripMenuItem2 = nullptr;
    QAction *предварительныйПросмотрТаблицыToolStripMenuItem = nullptr;
    QAction *toolStripMenuItem4 = nullptr;
    QAction *toolStripMenuItem3 = nullptr;
    QMenu *необратимыеИзмененияТаблицыToolStripMenuItem = nullptr;
    QAction *очиститьОдинРядToolStripMenuItem1 = nullptr;
    QAction *удалитьРядToolStripMenuItem = nullptr;
    QAction *очиститьВСЮТаблицуToolStripMenuItem = nullptr;
    QMenu *оПрограммеToolStripMenuItem = nullptr;
    QAction *помощьToolStripMenuItem = nullptr;
    QAction *оПрограммеToolStripMenuItem1 = nullptr;

    QMenu *contextMenuStrip1 = nullptr;
    QAction *копироватьЯчейкуToolStripMenuItem1 = nullptr;
    QAction *вставитьИзСкопированнойЯчейкиToolStripMenuItem = nullptr;
    QAction *копироватьРядToolStripMenuItem = nullptr;
    QAction *вставитьСкопированныйРядВТаблицуToolStripMenuItem = nullptr;
    QAction *скрытьРядToolStripMenuItem1 = nullptr;
    QAction *показатьВсюТаблицуToolStripMenuItem1 = nullptr;
    QAction *шрифтToolStripMenuItem1 = nullptr;
    QAction *выделитьЯчейкуToolStripMenuItem1 = nullptr;
    QAction *отменаВыделенияЯчейкиToolStripMenuItem = nullptr;

    QPushButton *button1 = nullptr;
    QPushButton *button2 = nullptr;
    QPushButton *button3 = nullptr;
    QPushButton *button4 = nullptr;
    QLineEdit *textBox1 = nullptr;
    QLineEdit *textBox2 = nullptr;
    QLineEdit *textBox3 = nullptr;
    QPlainTextEdit *textBox4 = nullptr;
    QLineEdit *textBox12 = nullptr;
    QLabel *label2 = nullptr;
    QLabel *label3 = nullptr;
    toolkit::DateTimePicker *dateTimePicker1 = nullptr;
    QStatusBar *statusStrip1 = nullptr;
    toolkit::Grid *dataGridView1 = nullptr;

    toolkit::PrintDocument printDocument1;
    toolkit::PrintDialogOptions printDialog1;
    toolkit::FileRequest saveFileDialog1;
    toolkit::FontRequest fontDialog1;

    std::unique_ptr<tables::TableCommands> m_table;
    std::unique_ptr<budget::BudgetCommands> m_budget;
    tables::KeyPreview *m_keyPreview = nullptr;
};
