// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "budget/MyForm2.h"

#include "budget/BudgetCalculation.h"
#include "budget/HelpText.h"
#include "tables/KeyPreview.h"
#include "tables/TableCommands.h"
#include "toolkit/Application.h"
#include "toolkit/Navigation.h"
#include "toolkit/Services.h"

using namespace Qt::StringLiterals;

using tables::CellPaste;

// The services are held by reference, so the caller must keep them alive as long as the window.
// The builders run from here already take the dialogs, the clock and the clipboard from them.
MyForm2::MyForm2(toolkit::Services &services, QWidget *parent)
    : Form(parent)
    , m_services(services)
{
    // m_table and m_budget are null until this returns. The handlers below use them without a
    // check, so none may run before the build has finished.
    InitializeComponent();
}

// Defined here rather than in the header because the unique_ptr members delete TableCommands and
// BudgetCommands, which the header only declares; the includes above make both types complete.
MyForm2::~MyForm2() = default;

void MyForm2::вернутьсяВМенюToolStripMenuItem_Click()
{
    m_table->returnToMainMenu(*this);
}
void MyForm2::открытьToolStripMenuItem_Click()
{
    m_table->open();
}
void MyForm2::сохранитьToolStripMenuItem_Click()
{
    m_table->save();
}
void MyForm2::закрытьПрограммуToolStripMenuItem_Click()
{
    toolkit::Application::Exit();
}
void MyForm2::печатьЭкраннойЧастиТаблицыToolStripMenuItem_Click()
{
    m_table->print();
}

void MyForm2::копироватьЯчейкуToolStripMenuItem_Click()
{
    m_table->copyCell();
}
void MyForm2::вставитьДанныеИзСкопированнойЯчейкиToolStripMenuItem_Click()
{
    m_table->pasteCell();
}
void MyForm2::копироватьToolStripMenuItem_Click()
{
    m_table->copyRow();
}
void MyForm2::вставитьToolStripMenuItem_Click()
{
    m_table->pasteRow();
}
void MyForm2::добавитьРядToolStripMenuItem_Click()
{
    m_table->addRow();
}
void MyForm2::скрытьРядToolStripMenuItem_Click()
{
    m_table->hideRows();
}
void MyForm2::показатьВсюТаблицуToolStripMenuItem_Click()
{
    m_table->showWholeTable();
}

void MyForm2::шрифтToolStripMenuItem_Click()
{
    m_table->chooseFont();
}
void MyForm2::выделитьЯчейкуToolStripMenuItem_Click()
{
    m_table->highlightCell();
}
void MyForm2::toolStripMenuItem2_Click()
{
    m_table->cancelHighlight();
}
void MyForm2::предварительныйПросмотрТаблицыToolStripMenuItem_Click()
{
    m_table->textPreview();
}
void MyForm2::очиститьОдинРядToolStripMenuItem1_Click()
{
    m_table->clearOneRow();
}
void MyForm2::удалитьРядToolStripMenuItem_Click()
{
    m_table->deleteRow();
}
void MyForm2::очиститьВСЮТаблицуToolStripMenuItem_Click()
{
    m_table->clearWholeTable();
}

void MyForm2::помощьToolStripMenuItem_Click()
{
    m_services.dialogs.message(budget::helpText());
}
void MyForm2::оПрограммеToolStripMenuItem1_Click()
{
    toolkit::showAboutMessage(m_services.dialogs);
}

void MyForm2::копироватьЯчейкуToolStripMenuItem1_Click()
{
    m_table->copyCell();
}
void MyForm2::вставитьИзСкопированнойЯчейкиToolStripMenuItem_Click()
{
    // Unlike the menu bar's cell paste, which uses the default source, this one names the cell
    // copy target, which buildCommands sets to textBox1.
    m_table->pasteCell(CellPaste::FromCellCopyTarget);
}
void MyForm2::копироватьРядToolStripMenuItem_Click()
{
    m_table->copyRow();
}
void MyForm2::вставитьСкопированныйРядВТаблицуToolStripMenuItem_Click()
{
    m_table->pasteRow();
}
void MyForm2::скрытьРядToolStripMenuItem1_Click()
{
    m_table->hideRows();
}
void MyForm2::показатьВсюТаблицуToolStripMenuItem1_Click()
{
    m_table->showWholeTable();
}
void MyForm2::шрифтToolStripMenuItem1_Click()
{
    m_table->chooseFont();
}
void MyForm2::выделитьЯчейкуToolStripMenuItem1_Click()
{
    m_table->highlightCell();
}
void MyForm2::отменаВыделенияЯчейкиToolStripMenuItem_Click()
{
    m_table->cancelHighlight();
}

void MyForm2::button1_Click_1()
{
    m_table->findRows();
}
void MyForm2::button2_Click()
{
    // With price 10 and quantity 3 the row's sum becomes 30; a limit of 100 then leaves a balance
    // of 70. A cell that is not a number stops the run with a message before the total and the
    // balance are touched.
    m_budget->calculate();
}
void MyForm2::button3_Click()
{
    // With five grid rows, rows 0 to 3 are hidden and row 4, the one for new entries, stays. The
    // total, balance and limit fields keep their text.
    m_budget->newCalculation();
}
void MyForm2::button4_Click()
{
    m_table->stampDate();
}
void MyForm2::textBox3_TextChanged()
{
    // Runs for changes made by code as well as by typing, so the limit that calculate puts back
    // into an empty field also passes through here.
    m_budget->mirrorLimit();
}

void MyForm2::MyForm2_Load()
{
    m_table->loadStartState(7);
}
void MyForm2::MyForm2_FormClosing(toolkit::FormClosingEventArgs &e)
{
    m_table->closingQuestion(e, windowTitle());
}
void MyForm2::MyForm2_KeyDown(QKeyEvent &e)
{
    m_table->routeKey(e);
}
void MyForm2::dataGridView1_RowPostPaint(int row)
{
    m_table->numberRow(row);
}
bool MyForm2::printDocument1_PrintPage(toolkit::PageSurface &e)
{
    // The result goes back to printDocument1 through the callback set in buildCommands.
    return m_table->printPage(e);
}

void MyForm2::onFormClosing(toolkit::FormClosingEventArgs &e)
{
    MyForm2_FormClosing(e);
}
void MyForm2::onLoad()
{
    MyForm2_Load();
}
