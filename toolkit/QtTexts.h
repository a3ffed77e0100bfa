// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Qt's own texts (the standard buttons "Да", "Нет", "Отмена", the file, colour and print dialogs)
// in Russian whatever the desktop's language: the program speaks only Russian. Regional settings
// (dates, numbers) still follow the environment, through Culture.

#include <QTranslator>

#include <memory>

class QCoreApplication;

namespace toolkit {

// Qt's Russian translations (Debian's qt6-translations-l10n), or null when they are not installed.
std::unique_ptr<QTranslator> qtRussianTranslator();

// Installs them on the application, which keeps them; false when they are not installed. Called
// once at start-up.
bool loadQtRussianTexts(QCoreApplication &app);

} // namespace toolkit
