// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Keyboard and accessibility checks for window tests: the controls the Tab key reaches, in
// order, and the name a screen reader announces for each.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testing_support {

// The widgets Tab visits in window, in order, from the one that has the focus when the window
// opens: visible, enabled widgets whose focus policy takes Tab, following the focus chain that
// setTabOrder arranges, once round.
inline QList<QWidget *> tabOrder(QWidget *window)
{
    QList<QWidget *> order;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()
            && w->window() == window && !order.contains(w)) {
            order << w;
        }
    }
    // Qt gives the focus first to the window's focus widget, else to the first of the chain.
    QWidget *first = window->focusWidget();
    while (first && !order.contains(first)) {
        first = first->focusProxy();
    }
    if (first) {
        const qsizetype at = order.indexOf(first);
        order = order.mid(at) + order.mid(0, at);
    }
    return order;
}

inline QStringList objectNames(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets) {
        names << w->objectName();
    }
    return names;
}

// What assistive technology reads as the control's name.
inline QString accessibleName(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    return interface ? interface->text(QAccessible::Name) : QString();
}

// The control a focus target belongs to: the nearest widget, itself included, with a field name
// (a date picker's inner line edit belongs to the picker).
inline QString controlName(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            return w->objectName();
        }
    }
    return {};
}

struct TabStops
{
    QStringList controls; // field names, in Tab order, each once
    QStringList names;    // their accessible names
};

inline TabStops tabStops(QWidget *window)
{
    TabStops stops;
    for (QWidget *widget : tabOrder(window)) {
        const QString control = controlName(widget);
        if (stops.controls.isEmpty() || stops.controls.back() != control) {
            stops.controls << control;
            stops.names << accessibleName(widget);
        }
    }
    return stops;
}

// Presses Tab (or Shift+Tab) on the focused widget and returns the widget that has the focus.
inline QWidget *pressTab(bool backwards = false)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused) {
        return nullptr;
    }
    QTest::keyClick(focused, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
}

// Shows the window and makes it active so that it takes keyboard focus (the offscreen platform
// activates nothing by itself).
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace testing_support
