// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The program's pictures, drawn by tools/draw_resources and compiled in. Of the background only
// the middle that a main menu window can show is decoded, once, and shared by every main menu
// window: about 4 MB instead of the 100 MB of the whole picture.

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QSize>

namespace resources {

// A part of a picture and where it lies in the whole.
struct PicturePart
{
    QImage image;
    QPoint offset;
};

// The size of the starry sky of the main menu (5000 × 5000), read from its header.
QSize backgroundSize();
// The middle of the starry sky, at least `size` large and centred as the main menu centres the
// picture: pixel for pixel what the whole decoded picture holds there. The part decoded for the
// largest size asked for so far is kept and shared.
const PicturePart &backgroundMiddle(QSize size);
// Starts decoding that middle on a thread of its own, so that it is ready when the window that
// called this first paints; backgroundMiddle() then waits for it.
void prepareBackgroundMiddle(QSize size);
// The whole picture, decoded on each call: the reference the middle is compared with.
QImage wholeBackground();

// The icons are decoded once and shared by every window (each window would otherwise keep its own
// decoded copies, hidden windows too).
QIcon mainMenuIcon();     // orange butterfly, 256 × 256 (also the calculation window)
QIcon editorIcon();       // orange butterfly of its own, 251 × 256
QIcon budgetIcon();       // watercolour blue and pink butterfly, 256 × 256
QIcon printPreviewIcon(); // three 32 × 32 and three 16 × 16 images

} // namespace resources
