// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The main of every test binary: a real QApplication on the offscreen platform (also when
// gtest_discover_tests runs the binary at build time) under the Russian culture, with the fonts
// the program draws its windows with and Qt's own texts in Russian, as the program has them. An
// unexpected Qt warning fails the test it came in.

#include "tests/support/QtMessages.h"
#include "toolkit/Culture.h"
#include "toolkit/Fonts.h"
#include "toolkit/QtTexts.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing_support::failTestsOnQtWarnings();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    toolkit::Culture::setCurrent(QStringLiteral("ru_RU"));
    QApplication app(argc, argv);
    toolkit::useFontStandIns();
    toolkit::loadQtRussianTexts(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
