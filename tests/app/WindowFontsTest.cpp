// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Every window at the fonts that draw it: each family a window, a control or a menu entry names
// has its stand-in, which Qt really loads, and every window fits a 1366 × 768 laptop screen.

#include "app/MyForm.h"
#include "budget/MyForm2.h"
#include "calc/MyForm3.h"
#include "editor/MyForm1.h"
#include "tests/support/TestServices.h"
#include "toolkit/Fonts.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

using namespace Qt::StringLiterals;
using testing_support::TestServices;

namespace {

// The smallest common laptop screen, less a title bar and a desktop panel.
constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;
constexpr int titleBarAndPanel = 64;

struct Window
{
    const char *name;
    std::function<toolkit::Form *(toolkit::Services &)> make;
};

const Window windows[] = {
    {"MyForm",
     [](toolkit::Services &s) {
         return new MyForm(s);
     }},
    {"MyForm1",
     [](toolkit::Services &s) {
         return new MyForm1(s);
     }},
    {"MyForm2",
     [](toolkit::Services &s) {
         return new MyForm2(s);
     }},
    {"MyForm3",
     [](toolkit::Services &s) {
         return new MyForm3(s);
     }},
};

QString standInOf(const QString &family)
{
    for (const toolkit::FontStandIn &font : toolkit::fontStandIns()) {
        if (font.family == family) {
            return font.standIn;
        }
    }
    return {};
}

// The fonts the window's widgets and menu entries carry, each with a description for failures.
QList<std::pair<QFont, QString>> fontsOf(QWidget *window)
{
    QList<std::pair<QFont, QString>> fonts{{window->font(), u"the window"_s}};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        fonts.append(
            {widget->font(),
             QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->objectName()});
    }
    for (QAction *action : window->findChildren<QAction *>()) {
        fonts.append({action->font(), u"menu entry "_s + action->text()});
    }
    return fonts;
}

} // namespace

TEST(WindowFonts, everyFamilyAWindowNamesIsDrawnWithItsStandIn)
{
    const QString desktopFamily = QApplication::font().family();
    for (const Window &w : windows) {
        TestServices t;
        std::unique_ptr<toolkit::Form> window(w.make(t.services));
        int named = 0;
        for (const auto &[font, where] : fontsOf(window.get())) {
            if (font.family() == desktopFamily) {
                continue; // left to the desktop
            }
            ++named;
            const QString standIn = standInOf(font.family());
            EXPECT_FALSE(standIn.isEmpty()) << w.name << ", " << where.toStdString() << ": "
                                            << font.family().toStdString() << " has no stand-in";
            EXPECT_EQ(QFontInfo(font).family(), standIn)
                << w.name << ", " << where.toStdString() << ": " << font.family().toStdString();
        }
        EXPECT_GT(named, 0) << w.name;
    }
}

TEST(WindowFonts, everyWindowFitsALaptopScreen)
{
    for (const Window &w : windows) {
        TestServices t;
        std::unique_ptr<toolkit::Form> window(w.make(t.services));
        window->show();
        QApplication::processEvents();
        const QSize frame = window->frameGeometry().size();
        std::cout << w.name << ": " << frame.width() << " x " << frame.height() << '\n';
        EXPECT_LE(frame.width(), screenWidth) << w.name;
        EXPECT_LE(frame.height(), screenHeight - titleBarAndPanel) << w.name;
        window->hide();
    }
}
