// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// How windows hand over. The main menu opens a tool: the new window is shown and the main menu
// hides (it stays alive). A tool window returns to the main menu by asking the service bundle's
// factory for a new main menu window, hiding itself and showing the new one. The About message
// of the tool windows is here too, so that none of them needs app/.

namespace toolkit {

class Dialogs;
class Form;
struct Services;

// Hides `from` and shows `to`, a new window that is deleted once it has closed.
void handOver(Form &from, Form *to);

// Creates a new main menu window, hides `tool` (it stays alive), shows the new window.
Form *returnToMainMenu(Form &tool, Services &services);

// The About message: the program's name, version and web-site address, as text only.
void showAboutMessage(Dialogs &dialogs);

} // namespace toolkit
