#include "app/WinMain.h"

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

int WinMain(int argc, char **argv)
{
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

    MyForm start(services);
    start.centreOnScreen();
    toolkit::Application::Run(start);
    return 0;
}
