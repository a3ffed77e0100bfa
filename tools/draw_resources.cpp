// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Draws the program's pictures: the starry sky of the main menu (5000 × 5000 JPEG) and the
// butterfly icons. Run by the build; everything is drawn from a fixed seed, so the pictures are
// the same on every machine.
//
// Usage: draw_resources <output directory>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

// Sets a new brush for each cloud but leaves the pen to the caller, who must have switched it off
// or each cloud gets an outline. The distance from the centre is drawn evenly, which crowds the
// clouds towards the middle. With a radius of 1000, clouds lie up to 800 away and are 200 to 600
// in radius.
void drawNebula(QPainter &p, QRandomGenerator &rng, QPointF centre, double radius, QColor colour)
{
    // A nebula is many overlapping soft clouds around one centre.
    for (int i = 0; i < 40; ++i) {
        const double angle = rng.bounded(2 * M_PI);
        const double distance = rng.bounded(radius * 0.8);
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
        const double r = radius * (0.2 + rng.bounded(0.4));
        QRadialGradient cloud(at, r);
        QColor inner = colour;
        // Alpha runs from 18 to 37 of 255, so a single cloud is faint and the colour builds up
        // where many overlap.
        inner.setAlpha(18 + rng.bounded(20));
        QColor outer = colour;
        outer.setAlpha(0);
        cloud.setColorAt(0, inner);
        cloud.setColorAt(1, outer);
        p.setBrush(cloud);
        p.drawEllipse(at, r, r);
    }
}

QImage drawSky(int size)
{
    // The sky is opaque and goes into a JPEG, which has no alpha channel. The pixels start
    // uninitialised, so the gradient fill below has to cover the whole image.
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius exceeds the half diagonal: at size 5000 it is 3750 while a corner is about 3536
    // from the centre, so the shading still changes right into the corners.
    QRadialGradient deep(QPointF(size / 2.0, size / 2.0), size * 0.75);
    deep.setColorAt(0, QColor(18, 20, 52));
    deep.setColorAt(1, QColor(2, 3, 12));
    p.fillRect(image.rect(), deep);
    p.setPen(Qt::NoPen);

    // One generator serves the nebulae and then the stars, so one more or one less draw in
    // drawNebula() moves every star after it.
    QRandomGenerator rng(20241219);
    const QColor nebulaColours[]
        = {QColor(200, 60, 160), QColor(60, 120, 230), QColor(90, 200, 210), QColor(230, 120, 60),
           QColor(140, 80, 220)};
    for (int i = 0; i < 14; ++i) {
        const QPointF centre(rng.bounded(size), rng.bounded(size));
        // At size 5000 the radius lies between 400 and 1000.
        drawNebula(p, rng, centre, size * (0.08 + rng.bounded(0.12)), nebulaColours[i % 5]);
    }
    for (int i = 0; i < 60000; ++i) {
        const QPointF at(rng.bounded(double(size)), rng.bounded(double(size)));
        // The sixth power keeps most stars tiny: a draw of 0.5 gives a radius of about 0.68, 0.9
        // gives about 3.3, and the largest stay below 5.6.
        const double r = 0.6 + std::pow(rng.bounded(1.0), 6) * 5.0;
        // The upper bound is exclusive, so the brightness is 170 to 255, the highest value HSV
        // accepts here. Saturation below 60 keeps the stars pale.
        const int shade = 170 + rng.bounded(86);
        const QColor star = QColor::fromHsv(rng.bounded(360), rng.bounded(60), shade);
        p.setBrush(star);
        p.drawEllipse(at, r, r);
        // This takes a draw above roughly 0.94, so about one star in sixteen gets a halo.
        if (r > 4.0) {
            QRadialGradient glow(at, r * 5);
            glow.setColorAt(0, QColor(255, 255, 255, 90));
            glow.setColorAt(1, QColor(255, 255, 255, 0));
            p.setBrush(glow);
            p.drawEllipse(at, r * 5, r * 5);
        }
    }
    return image;
}

// The look of one butterfly. The wing fill runs from inner near the body through outer at three
// quarters of the gradient to edge, which also colours the outline and the lower spots. The
// stretches multiply the heights of the curves' control points, so 1.12 moves -110 to about -123,
// and they move the spots along with the wings.
struct Wings
{
    QColor inner;
    QColor outer;
    QColor edge;
    double upperStretch;
    double lowerStretch;
    bool watercolour;
};

// One butterfly, seen from above, filling a w × h picture.
QImage drawButterfly(int w, int h, const Wings &wings, quint32 seed)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels; without this the area around the butterfly would not be
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the origin is the picture's centre and coordinates run from -128 to 128 both
    // ways, whatever w and h are. The translation comes first because it is in real pixels.
    p.translate(w / 2.0, h / 2.0);
    p.scale(w / 256.0, h / 256.0);
    // Only the watercolour washes draw from the generator; without them the seed changes nothing.
    QRandomGenerator rng(seed);

    // The sign of side mirrors every x coordinate, so both halves share one set of curves.
    for (int side : {-1, 1}) {
        QPainterPath upper;
        upper.moveTo(0, -6);
        upper.cubicTo(side * 40, -110 * wings.upperStretch, side * 130, -120 * wings.upperStretch,
                      side * 118, -40);
        upper.cubicTo(side * 110, -5, side * 40, 0, 0, 4);
        QPainterPath lower;
        lower.moveTo(0, 4);
        lower.cubicTo(side * 70, 10, side * 110, 60 * wings.lowerStretch, side * 70,
                      105 * wings.lowerStretch);
        lower.cubicTo(side * 40, 120 * wings.lowerStretch, side * 10, 60, 0, 10);
        for (const QPainterPath &wing : {upper, lower}) {
            QRadialGradient fill(QPointF(side * 20, 0), 130);
            fill.setColorAt(0, wings.inner);
            fill.setColorAt(0.75, wings.outer);
            fill.setColorAt(1, wings.edge);
            // Set anew for each wing, because the washes switch the pen off.
            p.setPen(QPen(wings.edge, 4));
            p.setBrush(fill);
            p.drawPath(wing);
            if (wings.watercolour) {
                // Washes of colour that bleed over the outline, as a brush would leave them.
                p.setPen(Qt::NoPen);
                for (int i = 0; i < 18; ++i) {
                    // A point on the outline is pulled a fifth of the way towards the picture's
                    // centre: (100, -40) becomes (80, -32). The blot's radius of 26 lets it spill
                    // over the edge there.
                    const QPointF at = wing.pointAtPercent(rng.bounded(1.0)) * 0.8;
                    QColor wash = i % 2 ? wings.inner : wings.outer;
                    wash.setAlpha(60);
                    QRadialGradient blot(at, 26);
                    blot.setColorAt(0, wash);
                    blot.setColorAt(1, Qt::transparent);
                    p.setBrush(blot);
                    p.drawEllipse(at, 26, 26);
                }
            }
        }
        // Spots near the wing tips.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 235));
        p.drawEllipse(QPointF(side * 95, -60 * wings.upperStretch), 7, 7);
        p.drawEllipse(QPointF(side * 75, -80 * wings.upperStretch), 5, 5);
        p.setBrush(wings.edge);
        p.drawEllipse(QPointF(side * 55, 70 * wings.lowerStretch), 6, 6);
    }
    // Body and antennae.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 25, 20));
    // Drawn after the wings to cover the seam where the two sides meet. The body reaches up to y =
    // -38 and the head down to -36, so they overlap.
    p.drawEllipse(QPointF(0, 10), 7, 48);
    p.drawEllipse(QPointF(0, -45), 9, 9);
    p.setPen(QPen(QColor(40, 25, 20), 3));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(-3, -52), QPointF(-30, -100));
    p.drawLine(QPointF(3, -52), QPointF(30, -100));
    return image;
}

QImage drawMagnifier(int size, QColor frame)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a 32 by 32 square; at size 16 everything halves, pen widths
    // included.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(frame, 3));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(frame, 5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts under the outer edge of the lens frame, so no gap shows. Its round cap
    // adds 2.5 units and ends at 31.5, just inside the square.
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    return image;
}

// Reports a failure on stderr and returns false instead of stopping, so the caller can go on with
// the other pictures.
bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "draw_resources: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QGuiApplication, which picks its platform plugin when constructed. The
    // offscreen plugin lets the tool run in a build without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_resources <output directory>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // If the directory cannot be made, the saves below fail and set the exit code.
    QDir().mkpath(out.path());

    const Wings orange{
        QColor(255, 200, 60), QColor(245, 120, 20), QColor(60, 30, 10), 1.0, 1.0, false};
    const Wings editorOrange{
        QColor(255, 225, 120), QColor(230, 95, 15), QColor(90, 40, 10), 1.12, 0.9, false};
    const Wings bluePink{
        QColor(255, 170, 210), QColor(90, 150, 235), QColor(60, 80, 160), 1.0, 1.05, true};

    bool ok = save(drawSky(5000), out.filePath("background.jpg"), "JPEG", 85);
    // save() stands left of && so that it runs even when an earlier picture failed; the other
    // order would skip the remaining ones.
    ok = save(drawButterfly(256, 256, orange, 1), out.filePath("main-icon.png"), "PNG") && ok;
    ok = save(drawButterfly(251, 256, editorOrange, 2), out.filePath("editor-icon.png"), "PNG")
        && ok;
    ok = save(drawButterfly(256, 256, bluePink, 3), out.filePath("budget-icon.png"), "PNG") && ok;
    const QColor frames[] = {QColor(30, 60, 140), QColor(140, 60, 30), QColor(40, 120, 60)};
    // The frame's index becomes part of the file name, so reordering the colours changes which
    // picture each name holds.
    for (int i = 0; i < 3; ++i) {
        ok = save(drawMagnifier(32, frames[i]),
                  out.filePath(QStringLiteral("preview-32-%1.png").arg(i)), "PNG")
            && ok;
        ok = save(drawMagnifier(16, frames[i]),
                  out.filePath(QStringLiteral("preview-16-%1.png").arg(i)), "PNG")
            && ok;
    }
    return ok ? 0 : 1;
}
