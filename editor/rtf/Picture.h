#pragma once

#include <QByteArray>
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

// The picture as PNG or JPEG bytes that Qt decodes, or nothing when the data holds no picture
// this reader can show. Metafiles yield the device-independent bitmap they carry, if any.
std::optional<DecodedPicture> decodePicture(const QByteArray &data, PictureLabel label);

// The largest picture accepted, in pixels; bigger ones are dropped rather than allocated.
constexpr qint64 kMaxPicturePixels = 40'000'000;

} // namespace rtf::detail
