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
#include "toolkit/Services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (the standard buttons "Да", "Нет", "Отмена", the file, font, colour and print
// dialogs) in the user's language.
void loadQtTranslations(QApplication &app, QTranslator &translator)
{
    if (translator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&translator);
    }
}

} // namespace

int WinMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoremka"));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.zoremka.Zoremka"));
    QTranslator translator;
    loadQtTranslations(app, translator);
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
