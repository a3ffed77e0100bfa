// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/MenuTable.h"

#include "toolkit/MenuColours.h"

#include <QShortcut>

namespace toolkit::detail {

// Creates menu entries, applies their fonts and colours, and binds their window keys.
// addMenuEntries calls addEntry first, fills any submenu, then calls finishEntry, and addKey if
// the entry has a key. The submenu pointer is written only for a submenu, so the caller must start
// it at null.
QAction *addEntry(QWidget *container, const QString &text, const QString &name, bool separator,
                  bool isSubmenu, QMenu **submenu)
{
    // Made as QMenuBar::addMenu and QMenu::addAction make them: owned by their container.
    QAction *action = nullptr;
    if (isSubmenu) {
        auto *menu = new QMenu(text, container);
        menu->setObjectName(name);
        action = menu->menuAction();
        *submenu = menu;
    } else {
        action = new QAction(text, container);
        action->setSeparator(separator);
    }
    action->setObjectName(name);
    container->addAction(action);
    return action;
}

void finishEntry(QWidget *container, QAction *action, const std::optional<QFont> &font,
                 const std::optional<QFont> &menuFont, const std::optional<EntryColours> &colours)
{
    if (font) {
        action->setFont(*font);
    }
    if (menuFont) {
        // Give menuFont only to submenu entries: an ordinary action has no menu to set it on.
        action->menu()->setFont(*menuFont);
    }
    // Null when the container is a menu bar, whose entries therefore ignore their colours.
    auto *menu = qobject_cast<QMenu *>(container);
    if (colours && menu) {
        setMenuItemColours(menu, action, colours->back, colours->fore);
    }
}

void addKey(QWidget *window, const QKeySequence &key, QAction *action)
{
    // Triggering the action makes the key run the same handler as a click.
    auto *shortcut = new QShortcut(key, window);
    QObject::connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
}

} // namespace toolkit::detail
