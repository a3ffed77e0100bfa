// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor window's document flow: opening a file into the text, saving the text, and the
// questions before unsaved text may be lost (returning to the main menu, closing the window).
// A file that cannot be read leaves the text as it was and the open dialog open; a failed save
// says so, leaves the old file as it was and, at the closing question, the window open. The
// window owns one instance over its text area and its two file dialogs' settings; its handlers
// are one-line calls of these members. Files themselves are read and written in DocumentFile.

#include <QString>

namespace toolkit {
class Form;
struct FileRequest;
struct FormClosingEventArgs;
struct Services;
} // namespace toolkit

namespace editor {

class RichTextArea;

class DocumentCommands
{
public:
    DocumentCommands(RichTextArea &text, toolkit::Services &services,
                     toolkit::FileRequest &openDialog, toolkit::FileRequest &saveDialog);

    // "Открыть": the open dialog, whose file-OK event calls openFile.
    void open();
    // Reads the file into a fresh document and shows it; false (after a message) keeps the text
    // and the dialog open for another choice.
    bool openFile(const QString &path);
    // "Сохранить": the save dialog, then the write.
    void save();

    // Back to the main menu, then the save question ("Возврат в основное меню" of the main menu).
    void returnWithQuestion(toolkit::Form &window);
    // Back to the main menu, no question (the context menu's item).
    void returnWithoutQuestion(toolkit::Form &window);
    // The closing question, asked only when the text has changed since it was opened or saved.
    void closingQuestion(toolkit::FormClosingEventArgs &e);

private:
    enum class SaveResult { Saved, Cancelled, Failed };

    // The save step of the questions: the save dialog, the write, and the text then unchanged.
    SaveResult saveAfterQuestion();
    bool writeOrComplain(const QString &path);

    RichTextArea &m_text;
    toolkit::Services &m_services;
    toolkit::FileRequest &m_openDialog;
    toolkit::FileRequest &m_saveDialog;
};

} // namespace editor
