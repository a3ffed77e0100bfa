#pragma once

// The program's pictures, drawn by tools/draw_resources and compiled in. The background is
// decoded once and shared by every main menu window (about 100 MB decoded).

#include <QIcon>
#include <QImage>

namespace resources {

// The starry sky of the main menu, 5000 × 5000.
const QImage &background();

QIcon mainMenuIcon();     // orange butterfly, 256 × 256 (also the calculation window)
QIcon editorIcon();       // orange butterfly of its own, 251 × 256
QIcon budgetIcon();       // watercolour blue and pink butterfly, 256 × 256
QIcon printPreviewIcon(); // three 32 × 32 and three 16 × 16 images

} // namespace resources
