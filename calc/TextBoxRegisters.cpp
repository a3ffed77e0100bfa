// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "calc/TextBoxRegisters.h"

#include "tables/TextBoxes.h"

namespace calc {

// Ties each calculator register to one text box, so that the box's own text is the stored value
// and no copy is kept here. Reads and writes both pick their widget through box() and leave the
// text access to the helpers in tables.
TextBoxRegisters::TextBoxRegisters(QWidget *first, QWidget *second, QWidget *display,
                                   QWidget *result, QWidget *memory)
    : m_first(first)
    , m_second(second)
    , m_display(display)
    , m_result(result)
    , m_memory(memory)
{ }

QString TextBoxRegisters::text(Register which) const
{
    return tables::textOf(box(which));
}

void TextBoxRegisters::setText(Register which, const QString &text)
{
    tables::setTextOf(box(which), text);
}

QWidget *TextBoxRegisters::box(Register which) const
{
    switch (which) {
    case Register::First:
        return m_first;
    case Register::Second:
        return m_second;
    case Register::Display:
        return m_display;
    case Register::Result:
        return m_result;
    case Register::Memory:
        return m_memory;
    }
    // Reached only for a value that none of the five cases names.
    return nullptr;
}

} // namespace calc
