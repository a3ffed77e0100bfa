// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Application.h"

#include "toolkit/Form.h"

#include <QApplication>
#include <QPointer>

namespace toolkit {

namespace {

// The registry is program-wide state by nature, as the toolkit's list of open windows is.
struct Registry
{
    QList<QPointer<Form>> forms; // in the order first shown
    bool exiting = false;
    QPointer<Form> initiator;
    bool looping = false;
    std::function<void()> noVisibleWindow;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void Application::EnableVisualStyles() { }

void Application::SetCompatibleTextRenderingDefault(bool) { }

int Application::Run(Form &mainForm)
{
    QApplication::setQuitOnLastWindowClosed(false);
    // During an exit request the start window closes first; quitting then would make Qt close
    // the windows not yet closed by the request, asking their questions a second time. The
    // request quits itself once every window has closed.
    QObject::connect(&mainForm, &Form::closed, qApp, [] {
        if (!Application::isExiting()) {
            Application::Quit();
        }
    });
    mainForm.show();
    registry().looping = true;
    const int code = QApplication::exec();
    registry().looping = false;
    return code;
}

bool Application::Exit()
{
    return ExitFrom(nullptr);
}

bool Application::ExitFrom(Form *alreadyAgreed)
{
    Registry &r = registry();
    if (r.exiting) {
        return false;
    }
    r.exiting = true;
    r.initiator = alreadyAgreed;
    const QList<Form *> forms = openForms();
    for (Form *form : forms) {
        if (form != alreadyAgreed && !form->queryClose(CloseReason::ApplicationExitCall)) {
            r.exiting = false;
            r.initiator = nullptr;
            return false;
        }
    }
    for (Form *form : forms) {
        if (form != alreadyAgreed) {
            form->closeAgreed();
        }
    }
    r.exiting = false;
    r.initiator = nullptr;
    Quit();
    return true;
}

void Application::Quit()
{
    if (registry().looping) {
        QApplication::quit();
    }
}

QList<Form *> Application::openForms()
{
    QList<Form *> result;
    for (const QPointer<Form> &form : std::as_const(registry().forms)) {
        if (form) {
            result << form.data();
        }
    }
    return result;
}

bool Application::isExiting()
{
    return registry().exiting;
}

Form *Application::exitInitiator()
{
    return registry().initiator;
}

void Application::setNoVisibleWindowHandler(std::function<void()> handler)
{
    registry().noVisibleWindow = std::move(handler);
}

void Application::registerShown(Form *form)
{
    Registry &r = registry();
    if (!r.forms.contains(form)) {
        r.forms << form;
    }
}

void Application::unregister(Form *form)
{
    registry().forms.removeAll(form);
    registry().forms.removeAll(nullptr);
}

void Application::closedByUser(Form *form)
{
    Registry &r = registry();
    for (Form *other : openForms()) {
        if (other != form && other->isVisible()) {
            return;
        }
    }
    if (r.noVisibleWindow && !openForms().isEmpty()) {
        r.noVisibleWindow();
    }
}

} // namespace toolkit
