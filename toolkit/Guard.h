// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The one place where a handler's exception is caught: an exception reaching Qt's event loop
// would end the program. The command's half-done state stands, a plain message tells the user.

#include <QAbstractButton>
#include <QAction>
#include <QObject>

#include <functional>
#include <stdexcept>

namespace toolkit {

class Dialogs;

// A command's refusal whose text is written for a person (in Russian): the guard shows it as
// it is. The grid's GridError is one.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs the handler; on an exception shows a plain message box and returns false. Only a
// Refusal says its own text; any other says none.
bool guarded(Dialogs &dialogs, const std::function<void()> &handler);

template<typename Window>
void onClick(QAction *item, Window *window, Dialogs &dialogs, void (Window::*handler)())
{
    QObject::connect(item, &QAction::triggered, window, [window, &dialogs, handler] {
        guarded(dialogs, [=] { (window->*handler)(); });
    });
}

template<typename Window>
void onClick(QAbstractButton *button, Window *window, Dialogs &dialogs, void (Window::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, window, [window, &dialogs, handler] {
        guarded(dialogs, [=] { (window->*handler)(); });
    });
}

} // namespace toolkit
