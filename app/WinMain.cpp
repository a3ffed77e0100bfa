// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "app/WinMain.h"

#include "app/CommandLine.h"
#include "app/MyForm.h"
#include "app/Startup.h"
#include "toolkit/Application.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Navigation.h"
#include "toolkit/Printing.h"
#include "toolkit/QtTexts.h"
#include "toolkit/Services.h"

#include <QApplication>

#include <cstdio>

// Either answers a command-line question and returns, or builds the services and a main menu
// window on this stack frame and runs the loop on that window. Locals are destroyed in reverse
// order, so the window goes first, then the services, and the application object last.
int WinMain(int argc, char **argv)
{
    // Asked before QApplication exists, so the answer can be printed where no display is
    // available.
    if (const std::optional<std::string> answer = commandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoremka"));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.zoremka.Zoremka"));
    toolkit::loadQtRussianTexts(app);
    toolkit::useFontStandIns();

    toolkit::Application::EnableVisualStyles();
    toolkit::Application::SetCompatibleTextRenderingDefault(false);

    toolkit::QtDialogs dialogs;
    toolkit::QtClipboard clipboard;
    toolkit::QtPrinting printing;
    toolkit::SystemClock clock;
    toolkit::Services services{dialogs, clipboard, printing, clock, createMainMenu};
    showMainMenuWhenNoWindowIsLeft(services);

    // This window lives on the stack, so it must not get the delete-on-close attribute that
    // windows made by the handler have.
    MyForm start(services);
    start.centreOnScreen();
    toolkit::Application::Run(start);
    return 0;
}
