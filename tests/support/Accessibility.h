// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The window's accessibility tree as a screen reader walks it.

#include <QAccessible>
#include <QAccessibleInterface>

namespace testing_support {

// The first table below `node`, depth first; null where there is none.
inline QAccessibleInterface *tableIn(QAccessibleInterface *node)
{
    if (!node) {
        return nullptr;
    }
    if (node->role() == QAccessible::Table && node->tableInterface()) {
        return node;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *found = tableIn(node->child(i))) {
            return found;
        }
    }
    return nullptr;
}

} // namespace testing_support
