// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The text editor window: one rich-text area under a main menu, a context menu shared by the
// window and the area, and a find box and a date picker in the menu bar's row. Each handler is
// one line naming the command it runs. The commands over the text are in TextCommands, the
// printout in PageRoutine, opening, saving and their questions in DocumentCommands; the window
// keeps only its controls, its dialogs' settings and the lines of the print job under way.
// InitializeComponent (MyForm1_layout.cpp) builds every control, menu and connection.

#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Printing.h"

#include <QStringList>

#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace toolkit {
class DateTimePicker;
struct Services;
} // namespace toolkit

namespace editor {
class DocumentCommands;
class RichTextArea;
} // namespace editor

class MyForm1 : public toolkit::Form
{
    Q_OBJECT // signals and slots stay ASCII: moc cannot read the Cyrillic handler names

        public : explicit MyForm1(toolkit::Services &services, QWidget *parent = nullptr);
    ~MyForm1() override;

    // The print position of the whole program, shared by every editor window and every job:
    // the next line of the text to print and the next character within it.
    static inline qint32 startLine = 0;
    static inline qint32 startChar = 0;

    // Main menu.
    void возвратВОсновноеМенюToolStripMenuItem_Click();
    void окрытьToolStripMenuItem_Click();
    void сохранитьToolStripMenuItem_Click();
    void закрытьToolStripMenuItem1_Click();
    void печатьToolStripMenuItem_Click();
    void шрифтToolStripMenuItem_Click();
    void выделениеТекстаToolStripMenuItem_Click();
    void другиеЦветаВыделенияToolStripMenuItem_Click();
    void цветШрифтаToolStripMenuItem_Click();
    void другиеЦветаШрифтаToolStripMenuItem_Click();
    void абзацСлеваToolStripMenuItem_Click();
    void абзацСправаToolStripMenuItem_Click();
    void абзацПоЦентруToolStripMenuItem_Click();
    void копироватьToolStripMenuItem_Click();
    void вырезатьToolStripMenuItem_Click();
    void вставитьToolStripMenuItem_Click();
    void отменитьToolStripMenuItem_Click();
    void выделитьВсёToolStripMenuItem_Click();
    void помощьToolStripMenuItem_Click();
    void оПрограммеToolStripMenuItem1_Click();

    // Context menu.
    void возвратВОсновноеМенюToolStripMenuItem1_Click();
    void шрифтToolStripMenuItem1_Click();
    void выделениеТнкстаToolStripMenuItem_Click();
    void цветШрифтаToolStripMenuItem1_Click_1();
    void копироватьToolStripMenuItem1_Click();
    void выреToolStripMenuItem_Click();
    void затьToolStripMenuItem_Click();
    void отменитьToolStripMenuItem1_Click();

    // Buttons.
    void button1_Click();
    void button3_Click();

    // Events.
    void MyForm1_FormClosing(toolkit::FormClosingEventArgs &e);
    void MyForm1_Load();
    void richTextBox1_MouseUp();
    void richTextBox1_TextChanged();
    void textBox1_TextChanged();
    void dateTimePicker1_ValueChanged();
    void contextMenuStrip1_Opening();
    // The open dialog's file-OK event: true lets the dialog close.
    bool openFileDialog1_FileOk(const QString &fileName);
    void printPreviewDialog1_Load();
    // The page event: true while more pages follow.
    bool printDocument1_PrintPage(toolkit::PageSurface &e);

protected:
    void onFormClosing(toolkit::FormClosingEventArgs &e) override;
    void onLoad() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitializeComponent();
    void buildMenuBar();
    void buildTextArea();
    void buildMainMenu();
    void buildContextMenu();
    void buildMenuBarRow();
    void buildKeyboardPaths();
    void buildDialogs();
    void wire();

    // Commands.
    void previewThenPrint();
    void warnIfEmpty();
    void takePrintLines();
    void chooseFont();
    void highlightInChosenColour();
    void colourSelectionInChosenColour();
    void copyThenPaste();
    void stampDate();
    void findTerm();

    toolkit::Services &m_services;
    std::unique_ptr<editor::DocumentCommands> m_documents; // open, save and their questions
    QStringList m_printLines; // the text's lines, taken when a print job begins

    // Controls.
    QMenuBar *menuStrip1 = nullptr;
    editor::RichTextArea *richTextBox1 = nullptr;
    QPushButton *button1 = nullptr;
    QLineEdit *textBox1 = nullptr;
    QPushButton *button3 = nullptr;
    toolkit::DateTimePicker *dateTimePicker1 = nullptr;

    QMenu *файлToolStripMenuItem = nullptr;
    QAction *возвратВОсновноеМенюToolStripMenuItem = nullptr;
    QAction *окрытьToolStripMenuItem = nullptr;
    QAction *сохранитьToolStripMenuItem = nullptr;
    QAction *закрытьToolStripMenuItem1 = nullptr;
    QAction *печатьToolStripMenuItem = nullptr;
    QMenu *редактироватьToolStripMenuItem = nullptr;
    QAction *шрифтToolStripMenuItem = nullptr;
    QAction *выделениеТекстаToolStripMenuItem = nullptr;
    QAction *другиеЦветаВыделенияToolStripMenuItem = nullptr;
    QAction *цветШрифтаToolStripMenuItem = nullptr;
    QAction *другиеЦветаШрифтаToolStripMenuItem = nullptr;
    QAction *toolStripSeparator1 = nullptr;
    QMenu *положениеАбзацаToolStripMenuItem = nullptr;
    QAction *абзацСлеваToolStripMenuItem = nullptr;
    QAction *абзацСправаToolStripMenuItem = nullptr;
    QAction *абзацПоЦентруToolStripMenuItem = nullptr;
    QAction *копироватьToolStripMenuItem = nullptr;
    QAction *вырезатьToolStripMenuItem = nullptr;
    QAction *вставитьToolStripMenuItem = nullptr;
    QAction *отменитьToolStripMenuItem = nullptr;
    QAction *toolStripSeparator2 = nullptr;
    QAction *выделитьВсёToolStripMenuItem = nullptr;
    QAction *просмотрPDFФайловToolStripMenuItem = nullptr; // an empty entry
    QAction *toolStripMenuItem2 = nullptr;
    QMenu *ДополнительноToolStripMenuItem = nullptr;
    QAction *помощьToolStripMenuItem = nullptr;
    QAction *оПрограммеToolStripMenuItem1 = nullptr;

    QMenu *contextMenuStrip1 = nullptr;
    QAction *возвратВОсновноеМенюToolStripMenuItem1 = nullptr;
    QAction *шрифтToolStripMenuItem1 = nullptr;
    QAction *выделениеТнкстаToolStripMenuItem = nullptr;
    QAction *цветШрифтаToolStripMenuItem1 = nullptr;
    QAction *копироватьToolStripMenuItem1 = nullptr;
    QAction *выреToolStripMenuItem = nullptr;
    QAction *затьToolStripMenuItem = nullptr;
    QAction *отменитьToolStripMenuItem1 = nullptr;

    // Dialogs and the print document, as the window keeps them between uses.
    toolkit::FontRequest fontDialog1;
    toolkit::FileRequest openFileDialog1;
    toolkit::FileRequest saveFileDialog1;
    toolkit::PrintDocument printDocument1; // with its preview window, printPreviewDialog1
};
