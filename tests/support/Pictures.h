// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// What a person sees in a picture of a window: the colours where a control stands.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <map>

namespace testing_support {

// The pixels of `part` (in the control's coordinates; the whole control when empty) in a
// picture `shot` of `window`, counted by colour.
inline std::map<QRgb, int> coloursOf(const QImage &shot, const QWidget &window,
                                     const QWidget &control, QRect part = {})
{
    if (part.isEmpty()) {
        part = control.rect();
    }
    const QRect inWindow = part.translated(control.mapTo(&window, QPoint(0, 0)));
    const qreal ratio = shot.devicePixelRatio();
    const QRect pixels
        = QRect(inWindow.topLeft() * ratio, inWindow.size() * ratio).intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[shot.pixel(x, y) | 0xff000000u];
        }
    }
    return counts;
}

// The colour that covers most of the control (or of its `part`) in the picture.
inline QColor mainColourOf(const QImage &shot, const QWidget &window, const QWidget &control,
                           QRect part = {})
{
    const std::map<QRgb, int> counts = coloursOf(shot, window, control, part);
    QRgb main = 0;
    int most = -1;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            main = colour;
            most = count;
        }
    }
    return most < 0 ? QColor() : QColor::fromRgb(main);
}

// How many pixels of the control show exactly `colour`.
inline int pixelsOf(const QImage &shot, const QWidget &window, const QWidget &control,
                    const QColor &colour)
{
    const std::map<QRgb, int> counts = coloursOf(shot, window, control);
    const auto it = counts.find(colour.rgb());
    return it == counts.end() ? 0 : it->second;
}

} // namespace testing_support
