// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The keypad's decimal key in number boxes and cells: it types the culture's decimal separator
// (a comma under Russian settings), whatever the keyboard layout puts on it, so that a number
// typed on the keypad reads as a number.

class QWidget;

namespace toolkit {

// Watches the box's key presses for as long as it lives.
void typeDecimalSeparatorOnKeypad(QWidget *box);

} // namespace toolkit
