// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A value field whose font is the designed one while its text fits, and smaller when a long
// value would not: a total of twelve digits must show whole in a field drawn for six.

class QLineEdit;
class QPlainTextEdit;

namespace toolkit {

// From now on the field follows its text; its font at the call is the designed one. A
// multi-line box fits its widest line, so that a value does not wrap.
void keepTextWhole(QLineEdit *field);
void keepTextWhole(QPlainTextEdit *box);

// The width a line edit has for its text: inside its frame and text margins, less the margin
// and the cursor that QLineEdit keeps.
int roomForText(const QLineEdit &field);

} // namespace toolkit
