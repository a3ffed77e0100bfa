// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/DocumentCommands.h"

#include "editor/DocumentFile.h"
#include "editor/RichTextArea.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Navigation.h"
#include "toolkit/Services.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;
using toolkit::Answer;

namespace editor {

// Runs the dialogs and file transfers behind the editor window's open, save, return and close
// actions. Opening is split in two: open() shows the dialog, and openFile() loads the chosen path
// and swaps the document in. Both save routes end in writeOrComplain(). The document's modified
// flag, cleared by openFile() and saveAfterQuestion(), decides whether closingQuestion() asks
// anything. The text area, services and dialog requests are held by reference, so they must
// outlive this object.
DocumentCommands::DocumentCommands(RichTextArea &text, toolkit::Services &services,
                                   toolkit::FileRequest &openDialog,
                                   toolkit::FileRequest &saveDialog)
    : m_text(text)
    , m_services(services)
    , m_openDialog(openDialog)
    , m_saveDialog(saveDialog)
{ }

void DocumentCommands::open()
{
    m_openDialog.filter = u"Файлы PDF(*.pdf)|*.pdf|Текстовые файлы(*.txt)|*.txt |"
                          u"Word файлы(*.doc)|*.doc|RTF файлы(*.rtf)|*.rtf| Все файлы(*.*)|*.*"_s;
    m_openDialog.filterIndex = 5;
    m_openDialog.restoreDirectory = true;
    m_services.dialogs.openFile(m_openDialog);
}

bool DocumentCommands::openFile(const QString &path)
{
    // Reading goes into a separate document, so a failure halfway cannot damage the text on
    // screen.
    std::unique_ptr<QTextDocument> document = m_text.newDocument();
    QString error;
    if (!readDocument(path, *document, &error)) {
        // The document stays as it was and the dialog stays open for another choice.
        m_services.dialogs.message(error);
        return false;
    }
    // Loading must count neither as an undoable edit nor as a change: otherwise undo could reach
    // back into the load, and closing an untouched file could ask to save it.
    document->clearUndoRedoStacks();
    document->setModified(false);
    m_text.replaceDocument(std::move(document));
    return true;
}

void DocumentCommands::save()
{
    m_saveDialog.filter = u"Файлы PDF(*.pdf)|*.pdf|Текстовые файлы(*.txt)|*.txt|"
                          u"Word файлы(*.doc)|*.doc|RTF файлы(*.rtf)|*.rtf|Все файлы(*.*)|*.*"_s;
    m_saveDialog.filterIndex = 5;
    if (const auto path = m_services.dialogs.saveFile(m_saveDialog)) {
        writeOrComplain(*path);
    }
}

void DocumentCommands::returnWithQuestion(toolkit::Form &window)
{
    toolkit::returnToMainMenu(window, m_services);
    m_saveDialog.fileName = u"Текстовый редактор"_s;
    const Answer answer = m_services.dialogs.askYesNoCancel(
        u"Сохранить изменения в файле в \"Текстовом редакторе\"?"_s, u"Внимательно!"_s);
    // No and Cancel end alike here, as the return to the menu has already been requested.
    if (answer == Answer::Yes) {
        saveAfterQuestion();
    }
}

void DocumentCommands::returnWithoutQuestion(toolkit::Form &window)
{
    toolkit::returnToMainMenu(window, m_services);
}

void DocumentCommands::closingQuestion(toolkit::FormClosingEventArgs &e)
{
    if (!m_text.document()->isModified()) {
        return;
    }
    m_saveDialog.fileName = u"Текстовый редактор"_s;
    switch (m_services.dialogs.askYesNoCancel(u"Сохранить изменения в Текстовом редакторе?"_s,
                                              u"Внимательно!"_s)) {
    case Answer::Yes:
        m_services.clipboard.clear();
        // A save that failed keeps the window open, so that the text is not lost with it.
        e.cancel = saveAfterQuestion() != SaveResult::Saved;
        break;
    case Answer::No:
        break;
    // Cancel, or any answer other than Yes and No, calls off the closing.
    default:
        e.cancel = true;
        m_services.clipboard.clear();
        break;
    }
}

// Uses m_saveDialog as the caller left it, so the suggested file name must be set beforehand. Only
// a finished write clears the modified flag; a cancelled or failed save leaves it as it was.
DocumentCommands::SaveResult DocumentCommands::saveAfterQuestion()
{
    const auto path = m_services.dialogs.saveFile(m_saveDialog);
    if (!path) {
        return SaveResult::Cancelled;
    }
    if (!writeOrComplain(*path)) {
        return SaveResult::Failed;
    }
    m_text.document()->setModified(false);
    return SaveResult::Saved;
}

bool DocumentCommands::writeOrComplain(const QString &path)
{
    if (writeDocument(*m_text.document(), path)) {
        return true;
    }
    m_services.dialogs.message(u"Ошибка сохранения файла"_s);
    return false;
}

} // namespace editor
