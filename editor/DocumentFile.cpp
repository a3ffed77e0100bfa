// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "editor/DocumentFile.h"

#include "editor/rtf/Rtf.h"
#include "toolkit/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace editor {

namespace {

// Far above any letter or résumé with photographs; a larger file is not one of ours.
constexpr qint64 largestDocument = 256 * 1024 * 1024;

} // namespace

// The whole document is turned into RTF in memory first and only then handed to saveFile, whose
// saved flag becomes the result.
bool writeDocument(const QTextDocument &document, const QString &path)
{
    return toolkit::saveFile(path, rtf::write(document)).saved;
}

// Each failure sets *error and returns at once, so error must not be null; on success it is left
// alone.
bool readDocument(const QString &path, QTextDocument &document, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"Не удалось открыть файл «%1»."_s.arg(name);
        return false;
    }
    // Checked before readAll, so that an oversized file is not loaded into memory; exactly
    // 268435456 bytes still passes.
    if (file.size() > largestDocument) {
        *error = u"Файл «%1» слишком велик для текстового редактора."_s.arg(name);
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll returns just the bytes it got, so a read that broke off has to be found through
    // error().
    if (file.error() != QFileDevice::NoError) {
        *error = u"Не удалось прочитать файл «%1»."_s.arg(name);
        return false;
    }
    QString reason;
    if (!rtf::read(data, document, &reason)) {
        *error = reason.isEmpty() ? u"Файл «%1» не является документом RTF."_s.arg(name) : reason;
        return false;
    }
    return true;
}

} // namespace editor
