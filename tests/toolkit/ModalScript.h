// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Answers the real modal dialogs of the Qt implementations from a timer, the way a user would,
// so that their smoke tests run offscreen without hanging.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

// Answers modal dialogs in order: each step gets the next modal that opens. Steps may open
// nested modals (the next step answers those). A modal that no step expects, or one that a step
// left open for long, is closed with a failure.
class ModalScript
{
public:
    using Step = std::function<void(QWidget *modal)>;

    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~ModalScript() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " modals never opened"; }

    ModalScript &then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    template<typename T>
    ModalScript &then(std::function<void(T *)> step)
    {
        return then([step](QWidget *modal) {
            T *typed = qobject_cast<T *>(modal);
            if (!typed) {
                ADD_FAILURE() << "expected a " << T::staticMetaObject.className() << ", got a "
                              << modal->metaObject()->className();
                reject(modal);
                return;
            }
            step(typed);
        });
    }

private:
    static void reject(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            return;
        }
        for (const QPointer<QWidget> &handled : m_handled) {
            if (handled == modal) {
                // Already given to a step that is still running (it opened a nested modal), or
                // left open by one: close it after a while rather than hang.
                if (++m_stuck > 400) {
                    ADD_FAILURE() << "a " << modal->metaObject()->className() << " stayed open";
                    m_stuck = 0;
                    reject(modal);
                }
                return;
            }
        }
        m_stuck = 0;
        m_handled.push_back(modal);
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected " << modal->metaObject()->className() << ": "
                          << modal->windowTitle().toStdString();
            reject(modal);
            return;
        }
        // Run the step from a timer of its own: the polling timer must stay free to fire while a
        // step waits in a nested modal (Qt never re-enters a timer that is still running).
        QTimer::singleShot(0, modal, [step = std::move(m_steps.front()), modal] { step(modal); });
        m_steps.pop_front();
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    std::vector<QPointer<QWidget>> m_handled;
    int m_stuck = 0;
};

} // namespace testing_support
