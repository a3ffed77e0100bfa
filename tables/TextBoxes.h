// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The text of the text boxes the table commands read and write (find field, copy buffer, the
// cell-copy target), whichever kind of Qt text box a window chose for them.

#include <QString>

class QWidget;

namespace tables {

// A QLineEdit, QPlainTextEdit or QTextEdit (as plain text); empty for anything else.
QString textOf(const QWidget *box);
void setTextOf(QWidget *box, const QString &text);

} // namespace tables
