// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The pieces of start-up that tests use too: the main menu factory that tool windows return
// through, and the rule that a window closed by its title bar never leaves the program running
// without a window.

namespace toolkit {
class Form;
struct Services;
} // namespace toolkit

// A new main menu window, centred on the screen, not yet shown.
toolkit::Form *createMainMenu(toolkit::Services &services);

// Registers with the application: when a window closed by the user leaves no visible window, a
// new main menu window is shown.
void showMainMenuWhenNoWindowIsLeft(toolkit::Services &services);
