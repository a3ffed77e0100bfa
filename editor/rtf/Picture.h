// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QTextFormat>

#include <optional>

namespace rtf::detail {

// What a \pict group says its data is. Only a hint: files lie, so the bytes decide.
enum class PictureLabel { Unknown, Png, Jpeg, Emf, Wmf, Dib, Ddb, Other };

struct DecodedPicture
{
    QByteArray encoded; // PNG or JPEG file bytes
    QSize pixels;
    bool jpeg = false;
    QSizeF natural;      // the size it is shown at by itself, in pixels
    QByteArray metafile; // the metafile it was drawn from, written back in its place
    QImage drawn;        // the metafile's drawing, in place of encoded: PNG would take longer
};

// The property of a picture's QTextImageFormat that keeps the metafile it was drawn from.
constexpr int kMetafileProperty = QTextFormat::UserProperty + 0x4D46;

// The largest picture accepted, in pixels; bigger ones are dropped rather than allocated.
constexpr qint64 kMaxPicturePixels = 40'000'000;

// The picture as PNG or JPEG bytes that Qt decodes, or nothing when the data holds no picture
// this reader can show or one larger than maxPixels. Metafiles are drawn at natural, the size
// the document gives them in pixels (see drawMetafile).
std::optional<DecodedPicture> decodePicture(const QByteArray &data, PictureLabel label,
                                            qint64 maxPixels = kMaxPicturePixels,
                                            QSizeF natural = QSizeF());

// A device-independent bitmap (its header, colours and bits) as an image, or nothing when the
// header does not check out or the bitmap is larger than maxPixels.
std::optional<QImage> dibImage(const QByteArray &dib, qint64 maxPixels);

// The image as PNG bytes.
std::optional<DecodedPicture> pngPicture(const QImage &image);

} // namespace rtf::detail
