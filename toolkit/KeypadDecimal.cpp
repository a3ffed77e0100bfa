// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/KeypadDecimal.h"

#include "toolkit/Culture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace toolkit {

namespace {

// Swaps the text of a keypad decimal key press for the culture's separator. An event filter, owned
// by the box it watches, withholds the original press and sends the box a substitute; other events
// pass through untouched.
class KeypadDecimal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        const bool decimalKey = key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma;
        const QString separator(Culture::current().decimalSeparator());
        // Num Lock off gives the key no text: it is a Delete key then.
        if (!key->modifiers().testFlag(Qt::KeypadModifier) || !decimalKey || key->text().isEmpty()
            || key->text() == separator) {
            return false;
        }
        // Key, modifiers and native codes are kept and only the text differs: with a comma as
        // separator, a press carrying "." becomes one carrying ",".
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), separator,
                        key->isAutoRepeat(), ushort(key->count()));
        // The substitute passes through this filter again; its text now equals the separator, so
        // it is let through instead of looping.
        QCoreApplication::sendEvent(watched, &typed);
        return true;
    }
};

} // namespace

void typeDecimalSeparatorOnKeypad(QWidget *box)
{
    box->installEventFilter(new KeypadDecimal(box));
}

} // namespace toolkit
