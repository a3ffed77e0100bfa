// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor's documents on disk: always Rich Text Format, whatever the file's name. Writing
// goes through toolkit::saveFile, so a failed save leaves the old file as it was; reading leaves
// the document untouched when the file cannot be read or is no RTF.

#include <QString>

class QTextDocument;

namespace editor {

bool writeDocument(const QTextDocument &document, const QString &path);

// On failure *error holds a Russian sentence for the user.
bool readDocument(const QString &path, QTextDocument &document, QString *error);

} // namespace editor
