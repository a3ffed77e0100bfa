// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/MyForm1.h"

#include "editor/DocumentCommands.h"
#include "editor/HelpText.h"
#include "editor/PageRoutine.h"
#include "editor/RichTextArea.h"
#include "editor/TextCommands.h"
#include "toolkit/Application.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Navigation.h"
#include "toolkit/Services.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>

using namespace Qt::StringLiterals;

// Answers the commands of an editor window by handing them on: file commands and the closing
// question go to m_documents, text commands to the editor functions or to richTextBox1 itself, and
// dialogs and printing to m_services. Main menu and context menu items have separate handlers that
// often end in the same call, so a change to one command may be needed in both. Printing spans
// several calls: takePrintLines stores the lines, printDocument1_PrintPage puts them on pages, and
// startLine and startChar keep the position in between.
MyForm1::MyForm1(toolkit::Services &services, QWidget *parent)
    : Form(parent)
    , m_services(services)
{
    InitializeComponent();
}

MyForm1::~MyForm1() = default;

void MyForm1::возвратВОсновноеМенюToolStripMenuItem_Click()
{
    m_documents->returnWithQuestion(*this);
}
void MyForm1::окрытьToolStripMenuItem_Click()
{
    m_documents->open();
}
void MyForm1::сохранитьToolStripMenuItem_Click()
{
    m_documents->save();
}
void MyForm1::закрытьToolStripMenuItem1_Click()
{
    toolkit::Application::Exit();
}
void MyForm1::печатьToolStripMenuItem_Click()
{
    previewThenPrint();
}
void MyForm1::шрифтToolStripMenuItem_Click()
{
    chooseFont();
}
void MyForm1::выделениеТекстаToolStripMenuItem_Click()
{
    editor::colourWholeBackground(*richTextBox1, Qt::cyan);
}
void MyForm1::другиеЦветаВыделенияToolStripMenuItem_Click()
{
    highlightInChosenColour();
}
void MyForm1::цветШрифтаToolStripMenuItem_Click()
{
    editor::colourWholeText(*richTextBox1, Qt::red);
}
void MyForm1::другиеЦветаШрифтаToolStripMenuItem_Click()
{
    colourSelectionInChosenColour();
}
void MyForm1::абзацСлеваToolStripMenuItem_Click()
{
    editor::alignParagraphs(*richTextBox1, Qt::AlignLeft);
}
void MyForm1::абзацСправаToolStripMenuItem_Click()
{
    editor::alignParagraphs(*richTextBox1, Qt::AlignRight);
}
void MyForm1::абзацПоЦентруToolStripMenuItem_Click()
{
    editor::alignParagraphs(*richTextBox1, Qt::AlignHCenter);
}
void MyForm1::копироватьToolStripMenuItem_Click()
{
    richTextBox1->copyToClipboard();
}
void MyForm1::вырезатьToolStripMenuItem_Click()
{
    richTextBox1->cutToClipboard();
}
void MyForm1::вставитьToolStripMenuItem_Click()
{
    richTextBox1->pasteFromClipboard();
}
void MyForm1::отменитьToolStripMenuItem_Click()
{
    richTextBox1->undo();
}
void MyForm1::выделитьВсёToolStripMenuItem_Click()
{
    richTextBox1->selectAll();
}
void MyForm1::помощьToolStripMenuItem_Click()
{
    m_services.dialogs.message(editor::helpText());
}
void MyForm1::оПрограммеToolStripMenuItem1_Click()
{
    toolkit::showAboutMessage(m_services.dialogs);
}

// Unlike the main menu's return command, this one goes through returnWithoutQuestion.
void MyForm1::возвратВОсновноеМенюToolStripMenuItem1_Click()
{
    m_documents->returnWithoutQuestion(*this);
}
void MyForm1::шрифтToolStripMenuItem1_Click()
{
    chooseFont();
}
void MyForm1::выделениеТнкстаToolStripMenuItem_Click()
{
    editor::colourWholeBackground(*richTextBox1, Qt::cyan);
}
void MyForm1::цветШрифтаToolStripMenuItem1_Click_1()
{
    editor::colourWholeText(*richTextBox1, Qt::red);
}
void MyForm1::копироватьToolStripMenuItem1_Click()
{
    copyThenPaste();
}
void MyForm1::выреToolStripMenuItem_Click()
{
    richTextBox1->cutToClipboard();
}
void MyForm1::затьToolStripMenuItem_Click()
{
    richTextBox1->pasteFromClipboard();
}
void MyForm1::отменитьToolStripMenuItem1_Click()
{
    richTextBox1->undo();
}

void MyForm1::button1_Click()
{
    findTerm();
}
void MyForm1::button3_Click()
{
    stampDate();
}

// The event is passed on by reference from onFormClosing, so whatever closingQuestion sets in it
// reaches the caller.
void MyForm1::MyForm1_FormClosing(toolkit::FormClosingEventArgs &e)
{
    m_documents->closingQuestion(e);
}
void MyForm1::richTextBox1_MouseUp()
{
    richTextBox1->setContextMenu(contextMenuStrip1);
}
bool MyForm1::openFileDialog1_FileOk(const QString &fileName)
{
    return m_documents->openFile(fileName);
}
void MyForm1::printPreviewDialog1_Load()
{
    warnIfEmpty();
}
// Pages are made from the stored m_printLines, while the font is read from the text area anew on
// each call.
bool MyForm1::printDocument1_PrintPage(toolkit::PageSurface &e)
{
    return editor::printPage(m_printLines, richTextBox1->font(), e, startLine, startChar);
}

// Events the window answers by doing nothing.
void MyForm1::MyForm1_Load() { }
void MyForm1::richTextBox1_TextChanged() { }
void MyForm1::textBox1_TextChanged() { }
void MyForm1::dateTimePicker1_ValueChanged() { }
void MyForm1::contextMenuStrip1_Opening() { }

void MyForm1::onFormClosing(toolkit::FormClosingEventArgs &e)
{
    MyForm1_FormClosing(e);
}

void MyForm1::onLoad()
{
    centreOnScreen();
    MyForm1_Load();
}

void MyForm1::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenuStrip1->popup(event->globalPos());
    event->accept();
}

// The empty-text warning does not stop the command: the preview follows it in any case.
void MyForm1::previewThenPrint()
{
    // The preview is modal and opens at once: its load event comes first.
    printPreviewDialog1_Load();
    if (toolkit::previewThenPrint(m_services.printing, printDocument1)
        == toolkit::PrintResult::Failed) {
        // A failed run may stop part way through the text. Zeroing both halves of the position
        // makes the next run begin at the first character of the first line.
        startLine = 0;
        startChar = 0;
        m_services.dialogs.message(
            u"Не удалось напечатать документ: в системе нет доступного принтера."_s);
    }
}

void MyForm1::warnIfEmpty()
{
    // Only a document with no characters and a single paragraph counts as empty: one space, or one
    // extra line break, is enough to avoid the warning.
    if (richTextBox1->document()->isEmpty()) {
        m_services.dialogs.message(u"Содержимое не может быть пустым"_s);
    }
}

// The stored lines are a snapshot: text edited afterwards reaches the pages only once this has run
// again.
void MyForm1::takePrintLines()
{
    m_printLines = editor::printedLines(*richTextBox1->document());
}

void MyForm1::chooseFont()
{
    if (const auto choice = m_services.dialogs.pickFont(fontDialog1)) {
        // The accepted font is kept in fontDialog1, which is passed to the next pickFont call.
        // Cancelling changes neither it nor the text.
        fontDialog1.font = choice->font;
        editor::setSelectionFont(*richTextBox1, choice->font);
    }
}

void MyForm1::highlightInChosenColour()
{
    // The whole text is selected before the dialog opens, so the colour applies to everything,
    // whatever was selected before. Cancelling keeps the old background, but the earlier selection
    // is lost and the caret still goes to the start.
    editor::selectWholeText(*richTextBox1);
    if (const auto colour = m_services.dialogs.pickColor()) {
        editor::setSelectionBackground(*richTextBox1, *colour);
    }
    editor::caretToStart(*richTextBox1);
}

// Unlike highlightInChosenColour, this leaves the selection as the user made it, and cancelling
// changes nothing.
void MyForm1::colourSelectionInChosenColour()
{
    if (const auto colour = m_services.dialogs.pickColor()) {
        editor::setSelectionTextColour(*richTextBox1, *colour);
    }
}

void MyForm1::copyThenPaste()
{
    richTextBox1->copyToClipboard();
    // The paste must come second, so that it takes what the copy has just put on the clipboard and
    // not its earlier content.
    richTextBox1->pasteFromClipboard();
}

void MyForm1::stampDate()
{
    editor::appendPlain(*richTextBox1, editor::dateStamp(dateTimePicker1->text()));
}

void MyForm1::findTerm()
{
    // The term is passed exactly as typed: spaces around it are kept, and an empty box is passed
    // on too.
    editor::showOccurrences(*richTextBox1, textBox1->text());
}
