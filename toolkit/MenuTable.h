// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A window's menus built from a table: one row an entry, in the order shown, with its caption,
// its object name (the window's field name, so that tests find it), the field that keeps it, the
// handler it runs (through the guard), and for a submenu the rows below it. Every window builds
// its menu bar and its context menu this way, so an entry is made, named and wired alike
// everywhere and the table reads as the menu looks.

#include "toolkit/Guard.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QMenu>

#include <initializer_list>
#include <optional>

namespace toolkit {

class Dialogs;

// An entry drawn in colours of its own (toolkit/MenuColours.h).
struct EntryColours
{
    QColor back{};
    QColor fore{};
};

template<typename Window>
struct MenuEntry
{
    QString text{};
    QString name{};                      // the object name; a submenu's title carries it too
    QAction **item = nullptr;            // the window's field for the entry (a submenu's title)
    void (Window::*handler)() = nullptr; // run on a click, Enter, or the key below
    // A key of the window that runs the entry from anywhere in it; the entry does not show it.
    QKeySequence key{};
    std::optional<QFont> font{};     // the entry's own font (a title's in the menu bar)
    std::optional<QFont> menuFont{}; // the font of its submenu's entries
    std::optional<EntryColours> colours{};
    bool separator = false;
    QMenu **menu = nullptr; // the window's field for the submenu
    // The entries of a submenu. The table is written where it is built, so the list lives as
    // long as the building does (a std::vector of the entry's own type here stops g++ 12 with an
    // internal compiler error).
    std::initializer_list<MenuEntry> submenu{};

    bool isSubmenu() const { return menu != nullptr || submenu.size() > 0; }
};

namespace detail {
// The entry's action, created in `container` (a menu bar or a menu) and added to it; for a
// submenu the title of a new menu, which `*submenu` receives.
QAction *addEntry(QWidget *container, const QString &text, const QString &name, bool separator,
                  bool isSubmenu, QMenu **submenu);
void finishEntry(QWidget *container, QAction *action, const std::optional<QFont> &font,
                 const std::optional<QFont> &menuFont, const std::optional<EntryColours> &colours);
void addKey(QWidget *window, const QKeySequence &key, QAction *action);
} // namespace detail

// Adds the entries to `container`, a menu bar or a menu, in the table's order.
template<typename Window>
void addMenuEntries(QWidget *container, Window *window, Dialogs &dialogs,
                    std::initializer_list<MenuEntry<Window>> entries)
{
    for (const MenuEntry<Window> &entry : entries) {
        QMenu *submenu = nullptr;
        QAction *action = detail::addEntry(container, entry.text, entry.name, entry.separator,
                                           entry.isSubmenu(), &submenu);
        if (entry.item) {
            *entry.item = action;
        }
        if (entry.menu) {
            *entry.menu = submenu;
        }
        if (submenu) {
            addMenuEntries(submenu, window, dialogs, entry.submenu);
        }
        detail::finishEntry(container, action, entry.font, entry.menuFont, entry.colours);
        if (entry.handler) {
            onClick(action, window, dialogs, entry.handler);
        }
        if (!entry.key.isEmpty()) {
            detail::addKey(window, entry.key, action);
        }
    }
}

} // namespace toolkit
