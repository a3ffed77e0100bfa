// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The windows name their fonts by family and point size, at design scale. The families are those
// of another desktop and are not on a Debian machine; each is drawn with a font from the packages
// the program depends on (fonts-liberation, fonts-liberation2, fonts-dejavu-core), the same one
// on every machine, so that every window has the same size everywhere. The requested name stays
// on the font (documents keep naming it).

#include <QFont>
#include <QList>
#include <QString>

namespace toolkit {

inline QFont makeFont(const QString &family, double points, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

struct FontStandIn
{
    QString family;  // as the layouts name it
    QString standIn; // the installed font that draws it
};

// Every family the windows and the page routines name, with its stand-in: metric-compatible
// Liberation fonts where they exist, otherwise the nearest in width.
const QList<FontStandIn> &fontStandIns();

// Makes each family above resolve to its stand-in. Qt tries a substitute before fontconfig's own
// choice, so an alias another installed package sets up ("Arial Narrow" to URW's Nimbus Sans
// Narrow) does not win. Called once at start-up, before the first window.
void useFontStandIns();

} // namespace toolkit
