// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace rtf::detail {

// What a \pict group says its data is. Only a hint: files lie, so the bytes decide.
enum class PictureLabel { Unknown, Png, Jpeg, Emf, Wmf, Dib, Ddb, Other };

struct DecodedPicture
{
    QByteArray encoded; // PNG or JPEG file bytes
    QSize pixels;
    bool jpeg = false;
};

// The largest picture accepted, in pixels; bigger ones are dropped rather than allocated.
constexpr qint64 kMaxPicturePixels = 40'000'000;

// The picture as PNG or JPEG bytes that Qt decodes, or nothing when the data holds no picture
// this reader can show or one larger than maxPixels. Metafiles yield the device-independent
// bitmap they carry, if any.
std::optional<DecodedPicture> decodePicture(const QByteArray &data, PictureLabel label,
                                            qint64 maxPixels = kMaxPicturePixels);

// The image as PNG bytes.
std::optional<DecodedPicture> pngPicture(const QImage &image);

} // namespace rtf::detail
