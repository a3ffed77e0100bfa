// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Scales the drawn main menu icon to the sizes of the hicolor icon theme, for the desktop menu.
//
// Usage: render_icons <source png> <output directory> <size>...
// Writes <output directory>/<size>x<size>.png for every size.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icons <source png> <output directory> <size>...\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    // The butterfly is not quite square (251 x 256 for some windows): centre it on a square
    // transparent canvas so that every theme size keeps its proportions.
    const int side = std::max(source.width(), source.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawImage((side - source.width()) / 2, (side - source.height()) / 2, source);
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "render_icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QImage icon
            = square.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString path = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!icon.save(path, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
