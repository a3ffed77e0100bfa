// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The calculator's registers as the calculation window keeps them: the texts of its text boxes.

#include "calc/Calculator.h"

class QWidget;

namespace calc {

class TextBoxRegisters final : public Registers
{
public:
    // Each box a QLineEdit, QPlainTextEdit or QTextEdit.
    TextBoxRegisters(QWidget *first, QWidget *second, QWidget *display, QWidget *result,
                     QWidget *memory);

    QString text(Register which) const override;
    void setText(Register which, const QString &text) override;

private:
    QWidget *box(Register which) const;

    QWidget *m_first;
    QWidget *m_second;
    QWidget *m_display;
    QWidget *m_result;
    QWidget *m_memory;
};

} // namespace calc
