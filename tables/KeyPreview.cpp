// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tables/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tables {

KeyPreview::KeyPreview(QWidget *window, std::function<void(QKeyEvent &)> keyDown)
    : QObject(window)
    , m_window(window)
    , m_keyDown(std::move(keyDown))
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // A press the focus widget ignores travels on to its parents, through this filter again:
    // only its first receiver counts.
    QWidget *first = m_window->focusWidget();
    if (!first) {
        first = m_window;
    }
    if (watched == first) {
        m_keyDown(*static_cast<QKeyEvent *>(event));
    }
    return false;
}

} // namespace tables
