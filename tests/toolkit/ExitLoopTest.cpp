// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The exit request inside the running loop, as the program meets it: the loop runs on the start
// window, which is the first to close when every window has agreed. Each window is asked once.

#include "toolkit/Application.h"
#include "toolkit/Form.h"

#include <QTimer>

#include <gtest/gtest.h>

using toolkit::Application;
using toolkit::CloseReason;
using toolkit::Form;
using toolkit::FormClosingEventArgs;

namespace {

class CountingForm : public Form
{
public:
    int asked = 0;

protected:
    void onFormClosing(FormClosingEventArgs &e) override
    {
        ++asked;
        EXPECT_EQ(e.reason, CloseReason::ApplicationExitCall);
    }
};

} // namespace

TEST(ExitInTheLoop, everyWindowIsAskedOnceAndTheLoopEnds)
{
    CountingForm start;
    auto *hidden = new CountingForm;
    auto *visible = new CountingForm;
    hidden->setAttribute(Qt::WA_DeleteOnClose);
    visible->setAttribute(Qt::WA_DeleteOnClose);
    int hiddenAsked = 0;
    int visibleAsked = 0;
    QObject::connect(hidden, &Form::closed, [&] { hiddenAsked = hidden->asked; });
    QObject::connect(visible, &Form::closed, [&] { visibleAsked = visible->asked; });

    QTimer::singleShot(0, [&] {
        // The start window hands over to a tool window, which hands over to a new main menu.
        hidden->show();
        start.hide();
        visible->show();
        hidden->hide();
        EXPECT_TRUE(Application::Exit());
    });
    // A loop that the exit fails to end would hang: end it in any case.
    QTimer::singleShot(10000, [] { Application::Quit(); });
    EXPECT_EQ(Application::Run(start), 0);

    EXPECT_EQ(start.asked, 1);
    EXPECT_EQ(hiddenAsked, 1);
    EXPECT_EQ(visibleAsked, 1);
    EXPECT_TRUE(Application::openForms().isEmpty());
}
