// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A menu item in colours of its own, such as the item that leads to the changes of a table that
// cannot be undone. Qt's menus draw all their items alike, so the menu that holds such an item
// draws it through a style that knows its colours (the highlight of the item under the mouse
// stays the usual one).

#include <QColor>

class QAction;
class QMenu;

namespace toolkit {

void setMenuItemColours(QMenu *menu, QAction *item, const QColor &back, const QColor &fore);

} // namespace toolkit
