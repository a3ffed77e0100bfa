// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Key preview: the window sees every key press before the control that has the focus, the grid
// and its cell editor included, and the press still goes on to that control. Qt has no such
// switch, so this filter watches the application's key presses and passes on those whose first
// receiver lies in the window: the window's focus widget, or the window itself without one.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace tables {

class KeyPreview : public QObject
{
    Q_OBJECT
public:
    KeyPreview(QWidget *window, std::function<void(QKeyEvent &)> keyDown);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(QKeyEvent &)> m_keyDown;
};

} // namespace tables
