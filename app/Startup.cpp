#include "app/Startup.h"

#include "app/MyForm.h"
#include "toolkit/Application.h"
#include "toolkit/Services.h"

#include <QScreen>

void centreOnScreen(QWidget &window)
{
    if (const QScreen *screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

toolkit::Form *createMainMenu(toolkit::Services &services)
{
    auto *menu = new MyForm(services);
    centreOnScreen(*menu);
    return menu;
}

void showMainMenuWhenNoWindowIsLeft(toolkit::Services &services)
{
    toolkit::Application::setNoVisibleWindowHandler([&services] {
        toolkit::Form *menu = services.makeMainMenu(services);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->show();
    });
}
