// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace toolkit {

// Loads the qtbase translation for a locale fixed to Russian and installs it on the application; a
// failed load travels as null and ends as false.
std::unique_ptr<QTranslator> qtRussianTranslator()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

bool loadQtRussianTexts(QCoreApplication &app)
{
    std::unique_ptr<QTranslator> translator = qtRussianTranslator();
    if (!translator) {
        return false;
    }
    // installTranslator() takes no ownership: the application, as parent, deletes the translator
    // once release() gives it up.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace toolkit
