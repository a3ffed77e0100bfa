// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The bundle of outside services every window works through. WinMain builds the production
// bundle once; each window passes the same bundle on to the windows it creates, and tests hand
// in a scripted one. Nothing here is global.

#include <functional>

namespace toolkit {

class Clipboard;
class Clock;
class Dialogs;
class Form;
class Printing;
struct Services;

// Creates a new, not yet shown main menu window. Registered by app/ at start-up so that tool
// windows can return to the main menu without knowing its class.
using FormFactory = std::function<Form *(Services &)>;

struct Services
{
    Dialogs &dialogs;
    Clipboard &clipboard;
    Printing &printing;
    Clock &clock;
    FormFactory makeMainMenu;
};

} // namespace toolkit
