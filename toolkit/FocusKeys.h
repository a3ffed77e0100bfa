// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// For a control that keeps Tab for itself (a text box that takes Tab as text, a grid whose Tab
// moves between cells): Ctrl+Tab and Ctrl+Shift+Tab move the focus on to the next or previous
// control of the window's tab order, so that the keyboard is never held in it.

class QWidget;

namespace toolkit {

void leaveWithCtrlTab(QWidget *control);

// The control Tab would reach from `from`: the next (or previous) visible, enabled widget of the
// focus chain that takes the focus by Tab and does not belong to `from`.
QWidget *nextTabStop(QWidget *from, bool forward);

} // namespace toolkit
