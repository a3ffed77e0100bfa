// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "calc/MyForm3.h"

#include "calc/Calculator.h"
#include "calc/HelpText.h"
#include "calc/Merge.h"
#include "calc/TextBoxRegisters.h"
#include "tables/KeyPreview.h"
#include "tables/TableCommands.h"
#include "toolkit/Application.h"
#include "toolkit/Navigation.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"

#include <QCheckBox>
#include <QFrame>

using calc::Operation;

// Turns the calculation window's menu, button, grid and form events into single calls on objects
// that InitializeComponent has built. Table commands go to m_table, arithmetic and memory to
// m_calculator, while merging, merge painting and column deletion go to calc functions that get
// the grid itself. The handlers check no pointer before using it, so the constructor has to finish
// InitializeComponent before an event can arrive. A main menu command and its context menu twin
// make the same call, with pasting into a cell as the exception.
MyForm3::MyForm3(toolkit::Services &services, QWidget *parent)
    : Form(parent)
    , m_services(services)
{
    InitializeComponent();
}

// Defined here and not in the header, because deleting the unique_ptr members needs the complete
// types that the includes above bring in; the header only forward-declares them.
MyForm3::~MyForm3() = default;

void MyForm3::onLoad()
{
    MyForm3_Load();
}

// The event travels on by reference, so whatever closingQuestion writes into it reaches the form's
// own closing code.
void MyForm3::onFormClosing(toolkit::FormClosingEventArgs &e)
{
    MyForm3_FormClosing(e);
}

void MyForm3::MyForm3_Load()
{
    // The grid is built without columns; this call asks for the window's 18, and it runs on load,
    // after the constructor.
    m_table->loadStartState(18);
}

void MyForm3::MyForm3_FormClosing(toolkit::FormClosingEventArgs &e)
{
    m_table->closingQuestion(e, windowTitle());
}

void MyForm3::MyForm3_KeyDown(QKeyEvent &e)
{
    // Called from the key preview set up in wireEvents; the actions it can route to are the four
    // given in settings.keyRoutes.
    m_table->routeKey(e);
}

void MyForm3::MyForm3_KeyPress() { }

void MyForm3::вернутьсяВМенюToolStripMenuItem_Click()
{
    // The window is passed along because the settings handed to m_table hold controls and dialogs
    // but not the form.
    m_table->returnToMainMenu(*this);
}

void MyForm3::открытьToolStripMenuItem_Click()
{
    m_table->open();
}

void MyForm3::сохранитьToolStripMenuItem_Click()
{
    m_table->save();
}

void MyForm3::закрытьToolStripMenuItem_Click()
{
    toolkit::Application::Exit();
}

void MyForm3::печатьToolStripMenuItem_Click()
{
    m_table->print();
}

void MyForm3::копироватьСодержимоеЯчейкиToolStripMenuItem_Click()
{
    m_table->copyCell();
}

void MyForm3::копироватьСодержимоеЯчейкиToolStripMenuItem1_Click()
{
    m_table->copyCell();
}

void MyForm3::вставитьВЯчейкуToolStripMenuItem_Click()
{
    // This paste mode names the clipboard as well; the action behind this handler is also the one
    // listed in keyRoutes.
    m_table->pasteCell(tables::CellPaste::FromCopyBufferClearingClipboard);
}

void MyForm3::вставитьВЯчейкуToolStripMenuItem1_Click()
{
    // Uses a different mode from the main menu's paste, so the two handlers cannot be folded into
    // one.
    m_table->pasteCell(tables::CellPaste::FromCopyBuffer);
}

void MyForm3::копироватьРядToolStripMenuItem_Click()
{
    m_table->copyRow();
}

void MyForm3::копироватьРядToolStripMenuItem1_Click()
{
    m_table->copyRow();
}

void MyForm3::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click()
{
    m_table->pasteRow();
}

void MyForm3::вставитьСкопированныйРядВТаблицуToolStripMenuItem1_Click()
{
    m_table->pasteRow();
}

void MyForm3::скрытьРядToolStripMenuItem_Click()
{
    m_table->hideRows();
}

void MyForm3::скрытьРядToolStripMenuItem1_Click()
{
    m_table->hideRows();
}

void MyForm3::показатьВсюТаблицуToolStripMenuItem_Click()
{
    m_table->showWholeTable();
}

void MyForm3::показатьВсюТаблицуToolStripMenuItem1_Click()
{
    m_table->showWholeTable();
}

void MyForm3::предварительныйПросмотрТаблицыToolStripMenuItem_Click()
{
    m_table->textPreview();
}

void MyForm3::добавитьРядToolStripMenuItem_Click()
{
    m_table->addRow();
}

void MyForm3::добавитьРядToolStripMenuItem1_Click()
{
    m_table->addRow();
}

void MyForm3::добавитьКолонкуToolStripMenuItem_Click()
{
    m_table->addColumn();
}

void MyForm3::шрифтToolStripMenuItem_Click()
{
    m_table->chooseFont();
}

void MyForm3::шрифтToolStripMenuItem1_Click()
{
    m_table->chooseFont();
}

// The entry is the parent of a submenu; the work is done by its two children, handled below.
void MyForm3::выделитьЯчейкуToolStripMenuItem_Click() { }

void MyForm3::выделениеЯчейкиToolStripMenuItem_Click()
{
    m_table->highlightCell();
}

void MyForm3::выделениеЯчейкиToolStripMenuItem1_Click()
{
    m_table->highlightCell();
}

void MyForm3::отменитьВыделениеToolStripMenuItem_Click()
{
    m_table->cancelHighlight();
}

void MyForm3::отменитьВыделениеЯчейкиToolStripMenuItem_Click()
{
    m_table->cancelHighlight();
}

void MyForm3::объединитToolStripMenuItem_Click()
{
    calc::mergeSelectedCells(*dataGridView1);
}

void MyForm3::очиститьОдинРядToolStripMenuItem_Click()
{
    m_table->clearOneRow();
}

void MyForm3::удалитьРядToolStripMenuItem_Click()
{
    m_table->deleteRow();
}

void MyForm3::удалитьКолонкуToolStripMenuItem_Click()
{
    calc::deleteCurrentColumn(*dataGridView1, m_services.dialogs);
}

void MyForm3::очиститьВсёToolStripMenuItem_Click()
{
    m_table->clearWholeTable();
}

void MyForm3::сложениеToolStripMenuItem_Click()
{
    m_calculator->calculate(Operation::Add);
}

void MyForm3::вычитаниеToolStripMenuItem_Click()
{
    m_calculator->calculate(Operation::Subtract);
}

void MyForm3::умножениеToolStripMenuItem_Click()
{
    m_calculator->calculate(Operation::Multiply);
}

void MyForm3::делениеToolStripMenuItem_Click()
{
    m_calculator->calculate(Operation::Divide);
}

void MyForm3::квадратЧислаToolStripMenuItem_Click()
{
    m_calculator->square();
}

void MyForm3::кореньКвадратныйИзЧислаToolStripMenuItem_Click()
{
    m_calculator->squareRoot();
}

void MyForm3::суммаВыделенныхЯчеекToolStripMenuItem_Click()
{
    m_calculator->sumSelectedCells();
}

void MyForm3::помощьToolStripMenuItem_Click()
{
    m_services.dialogs.message(calc::helpText());
}

void MyForm3::оПрограммеToolStripMenuItem1_Click()
{
    toolkit::showAboutMessage(m_services.dialogs);
}

void MyForm3::button1_Click()
{
    m_calculator->takeFirstOperand();
}

void MyForm3::button2_Click()
{
    m_calculator->takeSecondOperand();
}

void MyForm3::button10_Click()
{
    m_calculator->insertResult();
}

void MyForm3::checkBox1_CheckedChanged()
{
    // Reads the box's state instead of flipping the panel, so repeated calls cannot bring the two
    // out of step.
    panel1->setVisible(checkBox1->isChecked());
}

void MyForm3::button3_Click()
{
    m_calculator->memoryStore();
}

void MyForm3::button4_Click()
{
    m_calculator->memoryAdd();
}

void MyForm3::button7_Click()
{
    m_calculator->memorySubtract();
}

void MyForm3::button5_Click()
{
    m_calculator->memoryRecall();
}

void MyForm3::button6_Click()
{
    m_calculator->clearAll();
}

void MyForm3::button8_Click()
{
    m_table->findRows();
}

void MyForm3::button9_Click()
{
    m_table->stampDate();
}

void MyForm3::dataGridView1_CellPainting(toolkit::CellPaintingArgs &e)
{
    calc::paintMergedBorders(*dataGridView1, e);
}

void MyForm3::dataGridView1_RowPostPaint(int row)
{
    m_table->numberRow(row);
}

void MyForm3::dataGridView1_CellBeginEdit() { }

void MyForm3::dataGridView1_CellContentClick() { }

void MyForm3::dataGridView1_CellValidated() { }

bool MyForm3::printDocument1_PrintPage(toolkit::PageSurface &surface)
{
    // The result goes back unchanged to whoever called printDocument1.printPage.
    return m_table->printPage(surface);
}

// Connected in wireEvents, so code placed here would run on each change of the text, those made by
// the program included.
void MyForm3::textBox5_TextChanged() { }

void MyForm3::panel1_Paint() { }
