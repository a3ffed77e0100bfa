// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Whether a line edit shows its whole text: the width the text takes in the field's own font
// against the width the field really has for it.

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace testing_support {

inline qreal textWidth(const QLineEdit &field)
{
    return QFontMetricsF(field.font()).horizontalAdvance(field.text());
}

// What the style leaves of the field for its text, less the text margins and the two pixels a
// line edit keeps clear on either side.
inline int widthForText(const QLineEdit &field)
{
    QStyleOptionFrame frame;
    frame.initFrom(&field);
    frame.rect = field.rect();
    frame.lineWidth = field.hasFrame()
        ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &field)
        : 0;
    const QRect contents
        = field.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &field);
    return contents.marginsRemoved(field.textMargins()).width() - 2 * 2;
}

} // namespace testing_support
