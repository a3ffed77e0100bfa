#pragma once

// The windows name their fonts by family and point size, at design scale; fontconfig substitutes
// the families the machine lacks, and the requested name stays on the font.

#include <QFont>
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

} // namespace toolkit
