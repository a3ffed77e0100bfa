// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The application loop and the exit request. Qt's closeAllWindows() skips hidden windows, so the
// exit is ours: every live Form, hidden ones too, in the order first shown, is asked through its
// closing handler; the first refusal stops everything; only when all agreed do all close and the
// loop ends. quitOnLastWindowClosed is off: the loop ends only through Exit(), Quit(), or when the
// window it runs on closes.

#include <QList>

#include <functional>

namespace toolkit {

class Form;

class Application
{
public:
    // Kept for the start-up sequence; Qt has visual styles and native text rendering already.
    static void EnableVisualStyles();
    static void SetCompatibleTextRenderingDefault(bool compatible);

    // Shows the window and runs the loop until it closes or an exit request ends it.
    static int Run(Form &mainForm);
    // The exit request. True when every window agreed and all were closed.
    static bool Exit();
    // The exit request on behalf of a window that has already agreed to close (it is not asked
    // again): a main menu window closed by the user asks the other windows this way.
    static bool ExitFrom(Form *alreadyAgreed);
    // Ends the loop.
    static void Quit();

    // Windows alive and not closed, in the order they were first shown.
    static QList<Form *> openForms();
    static bool isExiting();
    // The window on whose behalf the running exit request was made (ExitFrom), or null.
    static Form *exitInitiator();

    // Called when a window closed by the user leaves no visible window (the program must not
    // run on with no window): app/ shows a new main menu window.
    static void setNoVisibleWindowHandler(std::function<void()> handler);

    // Called by Form.
    static void registerShown(Form *form);
    static void unregister(Form *form);
    static void closedByUser(Form *form);
};

} // namespace toolkit
