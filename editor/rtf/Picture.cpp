// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "Picture.h"

#include "Metafile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace rtf::detail {

namespace {

// Reads outside the data give 0, so a bitmap header cut short reads as zeros, which dibImage()
// then refuses in its own checks.
quint32 le32(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size()) {
        return 0;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size()) {
        return 0;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

bool startsWith(const QByteArray &data, const char *magic, qsizetype length)
{
    return data.startsWith(QByteArrayView(magic, length));
}

bool isPng(const QByteArray &data)
{
    return startsWith(data, "\x89PNG\r\n\x1a\n", 8);
}

bool isJpeg(const QByteArray &data)
{
    return startsWith(data, "\xFF\xD8\xFF", 3);
}

// Decodes with Qt, refusing pictures whose declared size is beyond the limit before any pixel
// memory is taken.
std::optional<QImage> readImage(const QByteArray &data, qint64 maxPixels,
                                const char *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the header has been read at this point, and a format that cannot tell its size in
    // advance is refused too. The product is taken in 64 bits because two int sides could
    // overflow.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels) {
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        return std::nullopt;
    }
    return image;
}

} // namespace

// A device-independent bitmap becomes a BMP file for Qt's reader once its header checks out:
// sane dimensions and enough pixel data for an uncompressed bitmap.
std::optional<QImage> dibImage(const QByteArray &dib, qint64 maxPixels)
{
    // The first field is the header's own length and picks the layout: 12 means 16-bit sides and
    // 3-byte palette entries, while 40 to 124 all begin with the fields of the 40-byte header.
    const quint32 headerSize = le32(dib, 0);
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    int paletteEntrySize = 4;
    if (headerSize == 12) {
        width = le16(dib, 4);
        height = qint16(le16(dib, 6));
        bitCount = le16(dib, 10);
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = qint32(le32(dib, 4));
        height = qint32(le32(dib, 8));
        bitCount = le16(dib, 14);
        compression = le32(dib, 16);
        colorsUsed = le32(dib, 32);
    } else {
        return std::nullopt;
    }
    // A negative height means the rows are stored top to bottom. Negating in 64 bits also holds
    // for the smallest 32-bit value.
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > 65535 || rows > 65535 || width * rows > maxPixels) {
        return std::nullopt;
    }
    if (compression == 4 || compression == 5) { // the bits are a JPEG or PNG file
        // No format is named, so the reader tells JPEG from PNG by the bytes, and checks the size
        // declared there against maxPixels again.
        return readImage(dib.mid(headerSize), maxPixels);
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24
        && bitCount != 32) {
        return std::nullopt;
    }
    qint64 paletteEntries = 0;
    if (bitCount <= 8) {
        // A count of 0 or one too large for the depth means a full palette: at 4 bits, 10 colours
        // used gives 10 entries, but 0 or 17 gives 16.
        paletteEntries
            = colorsUsed != 0 && colorsUsed <= (1u << bitCount) ? colorsUsed : (1 << bitCount);
    } else if (colorsUsed <= 256) {
        paletteEntries = colorsUsed;
    }
    // With compression 3, three 4-byte colour masks follow a 40-byte header; longer headers hold
    // them inside.
    qint64 masks = headerSize == 40 && (compression == 3 || compression == 6) ? 12 : 0;
    // An 8-bit bitmap with a 40-byte header and a full palette has its bits at 40 + 0 + 256 * 4 =
    // 1064.
    const qint64 bitsOffset = headerSize + masks + paletteEntries * paletteEntrySize;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    if (compression == 0 || compression == 3 || compression == 6) {
        // Here the length of the bits is known exactly. For other compressions it is not, so the
        // branch below only asks for at least one byte after the palette.
        if (dib.size() < bitsOffset + stride * rows) {
            return std::nullopt;
        }
    } else if (dib.size() <= bitsOffset) {
        return std::nullopt;
    }
    // The 14-byte BMP file header: the letters BM, the file size at 2, four zero bytes, and at 10
    // the offset of the bits. Both numbers are written byte by byte, lowest first, whatever the
    // machine's byte order; bits at 1064 in the bitmap give offset 1078.
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    const quint32 fileSize = quint32(14 + dib.size());
    const quint32 offset = quint32(14 + bitsOffset);
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = char((fileSize >> (8 * i)) & 0xFF);
        file[10 + i] = char((offset >> (8 * i)) & 0xFF);
    }
    file += dib;
    return readImage(file, maxPixels, "BMP");
}

namespace {

std::optional<DecodedPicture> decodeDib(const QByteArray &dib, qint64 maxPixels)
{
    if (auto image = dibImage(dib, maxPixels)) {
        // Stored as PNG because DecodedPicture::encoded holds PNG or JPEG files, not bitmaps.
        return pngPicture(*image);
    }
    return std::nullopt;
}

} // namespace

std::optional<DecodedPicture> pngPicture(const QImage &image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    DecodedPicture picture;
    QBuffer buffer(&picture.encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    picture.pixels = image.size();
    picture.natural = QSizeF(image.size());
    return picture;
}

std::optional<DecodedPicture> decodePicture(const QByteArray &data, PictureLabel label,
                                            qint64 maxPixels, QSizeF natural)
{
    // A caller can lower the limit but not raise it. The RTF reader passes its remaining pixel
    // budget, so a spent budget ends in the check below.
    maxPixels = std::min(maxPixels, kMaxPicturePixels);
    if (data.isEmpty() || maxPixels <= 0) {
        return std::nullopt;
    }
    if (isPng(data) || isJpeg(data)) {
        // Kept as they are and decoded when painted: the header must be sound and the size
        // within bounds.
        const bool jpeg = isJpeg(data);
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, jpeg ? "JPEG" : "PNG");
        const QSize size = reader.size();
        // The pixels are not decoded here, so damage after the header goes unnoticed until
        // painting.
        if (!reader.canRead() || !size.isValid() || size.isEmpty()
            || qint64(size.width()) * size.height() > maxPixels) {
            return std::nullopt;
        }
        return DecodedPicture{data, size, jpeg, QSizeF(size), QByteArray(), QImage()};
    }
    if (isWindowsMetafile(data) || isEnhancedMetafile(data)) {
        // At most half of what is left, so that a document of many large drawings has room for
        // all of them: the later ones are drawn with fewer pixels instead of being dropped.
        auto drawn = drawMetafile(data, natural, maxPixels / 2);
        if (!drawn) {
            return std::nullopt;
        }
        // encoded stays empty: whoever uses the result must look at drawn first. The size is taken
        // before the image is moved out.
        DecodedPicture picture;
        picture.pixels = drawn->image.size();
        picture.natural = drawn->natural;
        picture.metafile = data;
        picture.drawn = std::move(drawn->image);
        return picture;
    }
    if (startsWith(data, "BM", 2)) {
        // The file header is dropped and dibImage() builds a new one, so the size and offset
        // stored in the file are not used.
        return decodeDib(data.mid(14), maxPixels);
    }
    const quint32 headerSize = le32(data, 0);
    // A bare bitmap has no signature, only a plausible header length, so a failure here falls
    // through instead of ending the search: a GIF labelled as Dib is refused by dibImage() and
    // still read below.
    if (label == PictureLabel::Dib || headerSize == 40 || headerSize == 12 || headerSize == 108
        || headerSize == 124) {
        if (auto picture = decodeDib(data, maxPixels)) {
            return picture;
        }
    }
    if (startsWith(data, "GIF8", 4)) {
        // One read gives the first frame, so an animation becomes a still PNG.
        if (auto image = readImage(data, maxPixels, "GIF")) {
            return pngPicture(*image);
        }
    }
    return std::nullopt;
}

} // namespace rtf::detail
