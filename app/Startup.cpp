// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "app/Startup.h"

#include "app/MyForm.h"
#include "toolkit/Application.h"
#include "toolkit/Services.h"

// Supplies main menu windows on demand, either to a caller who shows the window or through a
// registered handler that shows it and lets it delete itself on closing.
toolkit::Form *createMainMenu(toolkit::Services &services)
{
    auto *menu = new MyForm(services);
    menu->centreOnScreen();
    return menu;
}

void showMainMenuWhenNoWindowIsLeft(toolkit::Services &services)
{
    // The services are captured by reference, so they must outlive every call of this handler.
    toolkit::Application::setNoVisibleWindowHandler([&services] {
        toolkit::Form *menu = services.makeMainMenu(services);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->show();
    });
}
