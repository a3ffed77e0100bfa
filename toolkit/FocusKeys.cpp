// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/FocusKeys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace toolkit {

// Walks Qt's circular focus chain one widget at a time. Coming back round to `from` means that
// nothing else qualified, and `from` itself is returned, so the focus stays where it was.
QWidget *nextTabStop(QWidget *from, bool forward)
{
    QWidget *next = from;
    while (true) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == from) {
            return from;
        }
        // Children follow their parent in the chain; without this test a grid's own cell editor
        // could be the next stop.
        const bool inside = from->isAncestorOf(next);
        if (!inside && (next->focusPolicy() & Qt::TabFocus) && next->isVisible()
            && next->isEnabled() && next->window() == from->window()) {
            return next;
        }
    }
}

void leaveWithCtrlTab(QWidget *control)
{
    // Qt reports Tab pressed with Shift as Key_Backtab, so the backward sequence names that key.
    const std::pair<QKeySequence, bool> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false},
    };
    for (const auto &[sequence, forward] : keys) {
        auto *shortcut = new QShortcut(sequence, control);
        // Also while a child has the focus, such as a grid's cell editor.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The target is looked up at each press, so controls hidden or disabled since are passed
        // over.
        QObject::connect(shortcut, &QShortcut::activated, control, [control, forward = forward] {
            nextTabStop(control, forward)
                ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        });
    }
}

} // namespace toolkit
