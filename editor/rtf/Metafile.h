// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <optional>

namespace rtf::detail {

// Whether the bytes start as a Windows metafile (with or without the placeable header) or as an
// enhanced metafile.
bool isWindowsMetafile(const QByteArray &data);
bool isEnhancedMetafile(const QByteArray &data);

struct DrawnMetafile
{
    QImage image;
    QSizeF natural; // the size the picture has by itself, in pixels at 96 per inch
};

// Draws a Windows or enhanced metafile by playing its records into an image: lines, shapes,
// paths, text, clipping and the bitmaps inside. Records it does not know are passed over.
// natural is the size the picture is shown at in pixels; a side that is 0 comes from the other
// side and the metafile's own proportions, both from the metafile's own size. The image has that
// many pixels (drawn at the size shown, no thin line is lost when it is painted), fewer when
// that is over maxPixels or a few million. Every count and size in the data is checked against
// the data, and a metafile that would take long to draw stops being drawn. Nothing when the data
// is not a metafile or draws nothing.
std::optional<DrawnMetafile> drawMetafile(const QByteArray &data, QSizeF natural, qint64 maxPixels);

} // namespace rtf::detail
