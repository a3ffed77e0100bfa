#pragma once

// The application loop and the exit request. Qt's closeAllWindows() skips hidden windows, so the
// exit is ours: every live Form, hidden ones too, in the order first shown, is asked through its
// closing handler; the first refusal stops everything; only when all agreed do all close and the
// loop ends. quitOnLastWindowClosed is off: the loop ends only through Exit() or when the window
// it runs on closes.

#include <QList>
#include <QPointer>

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
    // The exit request. True when every window agreed and the loop was told to end.
    static bool Exit();
    // Ends the loop (a main menu window closed by the user and confirmed).
    static void Quit();

    // Windows alive, in the order they were first shown.
    static QList<Form *> openForms();

    // Called by Form.
    static void registerShown(Form *form);
    static void unregister(Form *form);
    static bool isExiting();
};

} // namespace toolkit
