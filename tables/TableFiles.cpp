// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Table files: the open and save commands, the write the save questions use, and the questions.
// Saves go through toolkit::saveFile: a failed or interrupted save leaves the old file as it
// was. A file that cannot be read changes nothing in the table.

#include "tables/TableCommands.h"

#include "tables/TableGrid.h"
#include "tables/TextBoxes.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Form.h"
#include "toolkit/Navigation.h"
#include "toolkit/SaveFile.h"
#include "toolkit/Services.h"
#include "toolkit/grid/Grid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tables {

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why a file cannot be opened for reading, in words for the user.
QString readFailure(const QString &path, const QFile &file)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return u"файл не найден"_s;
    }
    if (info.isDir()) {
        return u"это папка, а не файл"_s;
    }
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError) {
        return u"нет прав на чтение файла"_s;
    }
    return u"ошибка чтения"_s;
}

} // namespace

bool TableCommands::writeTableFile(const QString &path, QString *error) const
{
    const toolkit::SaveResult saved = toolkit::saveFile(
        path, [this](QIODevice &file) { return writeTable(*m_settings.grid, file); });
    if (!saved && error) {
        *error = u"Не удалось сохранить файл «%1»: %2. Таблица не сохранена."_s.arg(
            nativePath(path), saved.reason);
    }
    return saved.saved;
}

bool TableCommands::readTableFile(const QString &path)
{
    toolkit::Dialogs &dialogs = m_services.dialogs;
    const auto refuse = [&](const QString &reason) {
        dialogs.message(u"Не удалось открыть файл «%1»: %2."_s.arg(nativePath(path), reason));
        return false;
    };
    QFile file(path);
    // Unbuffered: the reader reads straight into the table's own memory.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return refuse(readFailure(path, file));
    }
    if (file.size() > maximumFileSize) {
        return refuse(u"файл больше %1 МБ"_s.arg(maximumFileSize >> 20));
    }
    toolkit::Grid &grid = *m_settings.grid;
    const TableRead table = readTable(grid, file);
    if (table.readFailed || file.error() != QFileDevice::NoError) {
        return refuse(readFailure(path, file));
    }
    switch (table.status) {
    case DecodedTable::Status::Ok:
        break;
    case DecodedTable::Status::TooManyColumns:
        return refuse(
            u"в строке %1 больше %2 ячеек, это не таблица"_s.arg(table.line).arg(maximumColumns));
    case DecodedTable::Status::TooManyRows:
        return refuse(u"в нём больше %1 строк"_s.arg(maximumRows));
    case DecodedTable::Status::TooBig:
        return refuse(u"файл больше %1 МБ"_s.arg(maximumFileSize >> 20));
    }

    const int limit = m_settings.limitColumn;
    if (m_settings.limitField && limit >= 0 && limit < grid.columnCount()) {
        m_settings.limitField->setText(grid.text({0, limit}));
    }
    // Said once, after the rows are in: a sheet of other columns or a quoted line break in a
    // cell would otherwise lose its lines without a word.
    if (table.leftOut > 0) {
        dialogs.message(u"Не прочитано строк файла: %1 (первая из них — строка %2). В строке "
                        u"таблицы должно быть не меньше %3 полей, разделённых знаком табуляции, "
                        u"а в этих строках их меньше."_s.arg(table.leftOut)
                            .arg(table.firstLeftOut)
                            .arg(minimumPieces));
    }
    return true;
}

void TableCommands::open()
{
    toolkit::FileRequest request; // a new open dialog each time
    if (const std::optional<QString> path = m_services.dialogs.openFile(request)) {
        readTableFile(*path);
    }
}

void TableCommands::save()
{
    toolkit::FileRequest &dialog = *m_settings.saveFileDialog;
    if (const std::optional<SaveDialogPreset> &preset = m_settings.saveDialogPreset) {
        dialog.filter = preset->filter;
        dialog.filterIndex = preset->filterIndex;
        dialog.restoreDirectory = preset->restoreDirectory;
    }
    if (const std::optional<QString> path = m_services.dialogs.saveFile(dialog)) {
        QString error;
        if (!writeTableFile(*path, &error)) {
            m_services.dialogs.message(error);
        }
    }
    // After the writing, and after a cancelled dialog too: the limit goes back into the first
    // row, and empty quantity and sum cells there become "0".
    if (m_settings.limitField && m_settings.limitColumn >= 0) {
        setFirstRowText(*m_settings.grid, m_settings.limitColumn, m_settings.limitField->text());
    }
    toolkit::Grid &grid = *m_settings.grid;
    for (const int column : m_settings.zeroedAfterSave) {
        if (column < grid.columnCount()) {
            const toolkit::CellValue value = grid.value({0, column});
            const QString *text = std::get_if<QString>(&value);
            if (text && text->isEmpty()) {
                grid.setValue({0, column}, u"0"_s);
            }
        }
    }
}

std::optional<bool> TableCommands::saveAfterQuestion()
{
    const std::optional<QString> path = m_services.dialogs.saveFile(*m_settings.saveFileDialog);
    if (!path) {
        return std::nullopt;
    }
    const bool written = writeTableFile(*path);
    if (!written) {
        m_services.dialogs.message(u"Ошибка сохранения файла"_s);
    }
    return written;
}

void TableCommands::returnToMainMenu(toolkit::Form &window)
{
    toolkit::returnToMainMenu(window, m_services);
    m_settings.saveFileDialog->fileName = window.windowTitle();
    const toolkit::Answer answer
        = m_services.dialogs.askYesNoCancel(m_settings.returnQuestion, u"Внимательно!"_s);
    if (answer == toolkit::Answer::Yes) {
        saveAfterQuestion();
    }
}

void TableCommands::closingQuestion(toolkit::FormClosingEventArgs &e, const QString &windowTitle)
{
    m_settings.saveFileDialog->fileName = windowTitle;
    const toolkit::Answer answer
        = m_services.dialogs.askYesNoCancel(m_settings.closingQuestion, u"Внимательно!"_s);
    if (answer == toolkit::Answer::No) {
        return;
    }
    m_services.clipboard.clear();
    if (answer != toolkit::Answer::Yes) {
        e.cancel = true;
        return;
    }
    // A cancelled dialog keeps the window, and so does a failed save: the table is not lost.
    if (saveAfterQuestion() != true) {
        e.cancel = true;
    }
}

} // namespace tables
