// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "calc/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace calc {

// Paints the button in two steps: first the bevel without its caption, then the caption, centred
// and word-wrapped inside the style's contents area.
void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    // Both drawing steps below take the button's current state from this option.
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(),
                         text(), QPalette::ButtonText);
}

} // namespace calc
