// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Typing for window tests. QTest::keyClicks aborts on Cyrillic text, so text goes as key events
// that carry it.

#include <QString>
#include <Qt>

class QWidget;

namespace testing_support {

void typeText(QWidget *widget, const QString &text);
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace testing_support
