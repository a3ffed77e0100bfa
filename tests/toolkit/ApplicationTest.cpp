// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The exit request and the closing protocol of Form, on plain test windows.

#include "toolkit/Application.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Form.h"
#include "toolkit/Guard.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using toolkit::Application;
using toolkit::CloseReason;
using toolkit::Form;
using toolkit::FormClosingEventArgs;

namespace {

// A window that notes each closing question twice: its name goes into a list shared by several
// windows, which gives the order across them, and the reason stays with the window itself.
class TestForm : public Form
{
public:
    // The list is kept by reference, so it must outlive the window.
    TestForm(QString name, std::vector<QString> &asked)
        : m_name(std::move(name))
        , m_asked(asked)
    { }
    bool refuse = false;
    std::vector<CloseReason> reasons;
    int closedCount = 0;

protected:
    void onFormClosing(FormClosingEventArgs &e) override
    {
        m_asked.push_back(m_name);
        reasons.push_back(e.reason);
        // The answer is written on each question, so a test can flip refuse between two closes of
        // the same window.
        e.cancel = refuse;
    }
    void onClosed(CloseReason) override { ++closedCount; }

private:
    QString m_name;
    std::vector<QString> &m_asked;
};

struct ThreeWindows : testing::Test
{
    // Declared before the windows because they bind to it: members are built in this order and
    // destroyed in reverse.
    std::vector<QString> asked;
    TestForm first{QStringLiteral("first"), asked};
    TestForm second{QStringLiteral("second"), asked};
    TestForm third{QStringLiteral("third"), asked};

    void SetUp() override
    {
        // Shown in the order first, third, second; second and first are hidden afterwards.
        first.show();
        third.show();
        second.show();
        // Hiding is not closing: both windows stay in openForms() and are still asked on exit.
        first.hide();
        second.hide();
    }
    // The handler belongs to the whole application and may capture a test's locals by reference,
    // so it must not outlast the test.
    void TearDown() override { Application::setNoVisibleWindowHandler({}); }
};

} // namespace

TEST_F(ThreeWindows, exitAsksEveryWindowHiddenOnesTooInTheOrderFirstShown)
{
    EXPECT_EQ(Application::openForms(), (QList<Form *>{&first, &third, &second}));
    EXPECT_TRUE(Application::Exit());
    EXPECT_EQ(asked, (std::vector<QString>{u"first"_s, u"third"_s, u"second"_s}));
    EXPECT_EQ(first.reasons.front(), CloseReason::ApplicationExitCall);
    EXPECT_EQ(first.closedCount + second.closedCount + third.closedCount, 3);
    EXPECT_TRUE(Application::openForms().isEmpty());
    // Closed windows are not asked again.
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(ThreeWindows, theFirstRefusalStopsTheExitAndNothingCloses)
{
    third.refuse = true;
    EXPECT_FALSE(Application::Exit());
    // The second window was shown after the refusing one, so its turn never comes.
    EXPECT_EQ(asked, (std::vector<QString>{u"first"_s, u"third"_s}));
    // The first window had already agreed, yet it is not closed either: closing waits until no
    // window has refused.
    EXPECT_EQ(first.closedCount + second.closedCount + third.closedCount, 0);
    EXPECT_TRUE(third.isVisible());
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(Application::openForms().size(), 3);
}

TEST_F(ThreeWindows, aUserCloseAsksOnceAndAnExitOnBehalfOfAWindowSkipsIt)
{
    third.close();
    EXPECT_EQ(asked, (std::vector<QString>{u"third"_s}));
    EXPECT_EQ(third.reasons.front(), CloseReason::UserClosing);
    EXPECT_EQ(Application::openForms(), (QList<Form *>{&first, &second}));

    asked.clear();
    // The third window has left the list and the first is the one exiting, which leaves only the
    // second to ask.
    EXPECT_TRUE(Application::ExitFrom(&first));
    EXPECT_EQ(asked, (std::vector<QString>{u"second"_s}));
}

TEST_F(ThreeWindows, aUserCloseThatLeavesNoVisibleWindowCallsTheHandler)
{
    int calls = 0;
    Application::setNoVisibleWindowHandler([&] { ++calls; });
    third.refuse = true;
    third.close();
    EXPECT_EQ(calls, 0) << "a refused close leaves the window on the screen";
    third.refuse = false;
    // The other two windows are hidden by SetUp, so this close takes the last visible one away.
    third.close();
    EXPECT_EQ(calls, 1);
}

TEST(Guard, anExceptionInAHandlerBecomesAPlainMessage)
{
    toolkit::ScriptedDialogs dialogs;
    QAction action;
    struct Window : QObject
    {
        void fail() { throw std::runtime_error("disk on fire"); }
    } window;
    toolkit::onClick(&action, &window, dialogs, &Window::fail);
    // The slot runs inside trigger(), so the message is already recorded when the next line checks
    // it.
    action.trigger();
    ASSERT_EQ(dialogs.plainMessages().size(), 1);
    // The program's own text is not for a person: the message says the command failed.
    EXPECT_EQ(dialogs.plainMessages().front(), u"Команда не выполнена из-за внутренней ошибки."_s);
}
