#include "app/WinMain.h"

#include "app/MyForm.h"
#include "toolkit/Application.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Clock.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Navigation.h"
#include "toolkit/Printing.h"
#include "toolkit/Services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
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

void centreOnScreen(QWidget &window)
{
    if (const QScreen *screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

} // namespace

int WinMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zoremka"));
    QApplication::setApplicationDisplayName(QStringLiteral("Зоремка"));
    QTranslator translator;
    loadQtTranslations(app, translator);

    toolkit::Application::EnableVisualStyles();
    toolkit::Application::SetCompatibleTextRenderingDefault(false);

    toolkit::QtDialogs dialogs;
    toolkit::QtClipboard clipboard;
    toolkit::QtPrinting printing;
    toolkit::SystemClock clock;
    toolkit::Services services{dialogs, clipboard, printing, clock,
                               [](toolkit::Services &s) -> toolkit::Form * {
                                   auto *menu = new MyForm(s);
                                   centreOnScreen(*menu);
                                   return menu;
                               }};
    // A tool window closed by its title bar would leave no window on the screen.
    toolkit::Application::setNoVisibleWindowHandler([&services] {
        toolkit::Form *menu = services.makeMainMenu(services);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->show();
    });

    MyForm start(services);
    centreOnScreen(start);
    toolkit::Application::Run(start);
    return 0;
}
