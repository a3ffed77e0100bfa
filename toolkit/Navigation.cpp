// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Navigation.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Services.h"

namespace toolkit {

void handOver(Form &from, Form *to)
{
    to->setAttribute(Qt::WA_DeleteOnClose);
    from.hide();
    // A hidden window is never shown again: without this it would keep its pictures, some MB
    // on every trip to a tool and back.
    from.releaseNativeWindow();
    to->show();
    to->activateWindow();
}

Form *returnToMainMenu(Form &tool, Services &services)
{
    Form *menu = services.makeMainMenu(services);
    handOver(tool, menu);
    return menu;
}

void showAboutMessage(Dialogs &dialogs)
{
    dialogs.message(QStringLiteral("Зоремка, версия 1.0\n"
                                   "Набор программ для заметок, бюджета и расчётов.\n"
                                   "Сайт программы: zoremka.example.org"));
}

} // namespace toolkit
