// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Windows metafiles and enhanced metafiles, the vector pictures of Word files: drawn as the
// office suite draws them, written back as they came, and safe on hostile data. The fixture was
// saved by LibreOffice Writer with a WMF and an EMF that LibreOffice Draw exported from a red
// square, a green line across its foot and a blue circle.

#include "RtfTestSupport.h"

#include "editor/rtf/Metafile.h"
#include "editor/rtf/Picture.h"

#include <QFile>
#include <QImage>
#include <QTextImageFormat>

#include <initializer_list>
#include <ostream>

namespace {

using rtf_test::readDocument;

QByteArray libreOfficeMetafiles()
{
    QFile file(QStringLiteral(ZOREMKA_SOURCE_DIR "/tests/rtf/fixtures/libreoffice-metafiles.rtf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

struct Shown
{
    QTextImageFormat format;
    QImage image;
};

std::vector<Shown> picturesOf(const QTextDocument &document)
{
    std::vector<Shown> pictures;
    for (const auto &fragment : rtf_test::fragmentsOf(document)) {
        if (fragment.format.isImageFormat()) {
            const QTextImageFormat format = fragment.format.toImageFormat();
            const QVariant resource
                = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
            pictures.push_back({format,
                                resource.userType() == QMetaType::QImage
                                    ? resource.value<QImage>()
                                    : QImage::fromData(resource.toByteArray())});
        }
    }
    return pictures;
}

// The colour at a place given as a share of the picture's width and height.
QColor at(const QImage &image, double x, double y)
{
    return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}

void expectColour(const QImage &image, double x, double y, QColor expected)
{
    const QColor c = at(image, x, y);
    SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
    EXPECT_NEAR(c.alpha(), expected.alpha(), 8);
    if (expected.alpha() > 0) {
        EXPECT_NEAR(c.red(), expected.red(), 24);
        EXPECT_NEAR(c.green(), expected.green(), 24);
        EXPECT_NEAR(c.blue(), expected.blue(), 24);
    }
}

TEST(RtfMetafiles, TheOfficeSuitesShapesAreDrawn)
{
    const auto document = readDocument(libreOfficeMetafiles());
    EXPECT_EQ(document->toPlainText(), QStringLiteral("WMF \uFFFC EMF \uFFFC"));
    const auto pictures = picturesOf(*document);
    ASSERT_EQ(pictures.size(), 2u); // the EMF's WMF twin is not shown again
    const char *kinds[] = {"WMF", "EMF"};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        const Shown &picture = pictures[i];
        // 4 cm by 2 cm, drawn at the pixels it is shown at.
        EXPECT_NEAR(picture.format.width(), 151.2, 0.1);
        EXPECT_NEAR(picture.format.height(), 75.6, 0.1);
        ASSERT_EQ(picture.image.size(), QSize(151, 75));
        const QImage &image = picture.image;
        expectColour(image, 0.25, 0.4, QColor(255, 0, 0));   // the square
        expectColour(image, 0.25, 0.9, QColor(0, 160, 0));   // the line
        expectColour(image, 0.02, 0.9, QColor(255, 0, 0));   // the square beyond the line
        expectColour(image, 0.75, 0.5, QColor(0, 0, 255));   // the circle
        expectColour(image, 0.75, 0.15, QColor(0, 0, 255));  // near its top
        expectColour(image, 0.52, 0.5, QColor(0, 0, 0, 0));  // between the two
        expectColour(image, 0.57, 0.12, QColor(0, 0, 0, 0)); // the corner of the circle's box
        expectColour(image, 0.75, 0.99, QColor(0, 0, 0, 0)); // below the circle
    }
}

TEST(RtfMetafiles, ASaveWritesTheMetafilesTheyWereDrawnFrom)
{
    const auto document = readDocument(libreOfficeMetafiles());
    const auto pictures = picturesOf(*document);
    ASSERT_EQ(pictures.size(), 2u);
    const QByteArray written = rtf::write(*document);
    EXPECT_TRUE(written.contains("{\\pict\\wmetafile8\\picw"));
    EXPECT_TRUE(written.contains("{\\pict\\emfblip\\picw"));
    EXPECT_FALSE(written.contains("\\pngblip"));
    QByteArray hex = written;
    hex.replace("\r\n", "");
    for (const Shown &picture : pictures) {
        const QByteArray metafile
            = picture.format.property(rtf::detail::kMetafileProperty).toByteArray();
        ASSERT_FALSE(metafile.isEmpty());
        EXPECT_TRUE(hex.contains(metafile.toHex()));
    }
    // Read again, the same pictures at the same size; the next save is the same file.
    const auto again = readDocument(written);
    const auto back = picturesOf(*again);
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].format.width(), pictures[i].format.width(), 0.05);
        EXPECT_NEAR(back[i].format.height(), pictures[i].format.height(), 0.05);
        EXPECT_EQ(back[i].image, pictures[i].image);
    }
    EXPECT_EQ(rtf::write(*again), written);
}

// ---- Metafiles built here, record by record ----

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

QByteArray wmfRecord(int function, std::initializer_list<int> words, QByteArray tail = {})
{
    QByteArray params;
    for (const int w : words) {
        params += le16(w);
    }
    params += tail;
    if (params.size() % 2) {
        params += '\0';
    }
    return le32(quint32(6 + params.size()) / 2) + le16(function) + params;
}

QByteArray wmf(const QByteArray &records, int objects = 8)
{
    const QByteArray body = records + wmfRecord(0, {});
    return le16(1) + le16(9) + le16(0x300) + le32(quint32(9 + body.size() / 2)) + le16(objects)
        + le32(64) + le16(0) + body;
}

// A window of 200 by 100 units and a red brush selected.
QByteArray wmfStart()
{
    return wmfRecord(0x020B, {0, 0}) + wmfRecord(0x020C, {100, 200})
        + wmfRecord(0x02FC, {0}, le32(0x000000FF) + le16(0)) + wmfRecord(0x012D, {0});
}

QByteArray emfRecord(quint32 type, std::initializer_list<quint32> fields, QByteArray tail = {})
{
    QByteArray body;
    for (const quint32 f : fields) {
        body += le32(f);
    }
    body += tail;
    while (body.size() % 4) {
        body += '\0';
    }
    return le32(type) + le32(quint32(8 + body.size())) + body;
}

// 20 by 10 mm on a device of 96 pixels to 25 mm, 16 handles.
QByteArray emf(const QByteArray &records, std::initializer_list<quint32> frame = {0, 0, 2000, 1000})
{
    QByteArray header;
    for (const quint32 v : {0u, 0u, 75u, 37u}) {
        header += le32(v);
    }
    for (const quint32 v : frame) {
        header += le32(v);
    }
    header += le32(0x464D4520) + le32(0x10000) + le32(0) + le32(0) + le16(16) + le16(0) + le32(0)
        + le32(0) + le32(0) + le32(96) + le32(96) + le32(25) + le32(25);
    return emfRecord(1, {}, header) + records + emfRecord(14, {0, 16, 20});
}

QByteArray emfRedBrush()
{
    return emfRecord(39, {1, 0, 0x000000FF, 0}) + emfRecord(37, {1});
}

TEST(RtfMetafiles, RecordsBuiltHereAreDrawn)
{
    // The builders below are right: a red rectangle over the left half, in both formats.
    const auto drawnWmf = rtf::detail::drawMetafile(
        wmf(wmfStart() + wmfRecord(0x041B, {100, 100, 0, 0})), QSizeF(100, 50), 1'000'000);
    ASSERT_TRUE(drawnWmf);
    expectColour(drawnWmf->image, 0.25, 0.5, QColor(255, 0, 0));
    expectColour(drawnWmf->image, 0.75, 0.5, QColor(0, 0, 0, 0));
    const auto drawnEmf = rtf::detail::drawMetafile(
        emf(emfRedBrush() + emfRecord(43, {0, 0, 37, 37})), QSizeF(100, 50), 1'000'000);
    ASSERT_TRUE(drawnEmf);
    expectColour(drawnEmf->image, 0.25, 0.5, QColor(255, 0, 0));
    expectColour(drawnEmf->image, 0.75, 0.5, QColor(0, 0, 0, 0));
}

// Each shape record of either format draws its own shape where its fields say; the extents
// scale the window along the axis each fraction is for. The picture is 100 by 50 pixels, a red
// brush and the black hairline pen selected.
struct ShapeCase
{
    const char *name;
    QByteArray metafile;
    std::vector<QPointF> red;   // fractions of the picture's width and height
    std::vector<QPointF> clear; // as above
};

void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The EMF picture is 76.8 by 38.4 device units.
QByteArray emfAnisotropic(const QByteArray &records)
{
    return emf(emfRedBrush() + emfRecord(17, {8}) + emfRecord(9, {100, 100})
               + emfRecord(11, {76, 38}) + records);
}

const ShapeCase kShapes[] = {
    {"WmfRectangle",
     wmf(wmfStart() + wmfRecord(0x041B, {100, 200, 0, 0})),
     {{0.02, 0.04}, {0.5, 0.5}},
     {}},
    {"WmfEllipse",
     wmf(wmfStart() + wmfRecord(0x0418, {100, 200, 0, 0})),
     {{0.5, 0.5}, {0.05, 0.5}},
     {{0.02, 0.04}, {0.98, 0.96}}},
    {"WmfRoundRectangle",
     wmf(wmfStart() + wmfRecord(0x061C, {60, 120, 100, 200, 0, 0})),
     {{0.5, 0.5}, {0.05, 0.5}, {0.5, 0.1}},
     {{0.02, 0.04}, {0.98, 0.96}}},
    // x by one half: the window becomes 100 by 100 and the rectangle fills it.
    {"WmfScaledWindow",
     wmf(wmfStart() + wmfRecord(0x0410, {1, 1, 2, 1}) + wmfRecord(0x041B, {100, 100, 0, 0})),
     {{0.25, 0.5}, {0.9, 0.5}},
     {}},
    {"EmfRectangle",
     emf(emfRedBrush() + emfRecord(43, {0, 0, 77, 39})),
     {{0.02, 0.04}, {0.5, 0.5}},
     {}},
    {"EmfEllipse",
     emf(emfRedBrush() + emfRecord(42, {0, 0, 77, 39})),
     {{0.5, 0.5}, {0.05, 0.5}},
     {{0.02, 0.04}, {0.98, 0.96}}},
    {"EmfRoundRectangle",
     emf(emfRedBrush() + emfRecord(44, {0, 0, 77, 39, 46, 23})),
     {{0.5, 0.5}, {0.05, 0.5}, {0.5, 0.1}},
     {{0.02, 0.04}, {0.98, 0.96}}},
    // x by one half: the window becomes 50 by 100 and the rectangle fills it.
    {"EmfScaledWindow",
     emfAnisotropic(emfRecord(32, {1, 2, 1, 1}) + emfRecord(43, {0, 0, 50, 100})),
     {{0.25, 0.5}, {0.9, 0.5}},
     {}},
    {"EmfUnscaledWindow",
     emfAnisotropic(emfRecord(43, {0, 0, 50, 100})),
     {{0.25, 0.5}},
     {{0.9, 0.5}}},
};

class RtfMetafileShapes : public testing::TestWithParam<ShapeCase>
{ };

TEST_P(RtfMetafileShapes, AreDrawnWhereTheirFieldsSay)
{
    const auto drawn = rtf::detail::drawMetafile(GetParam().metafile, QSizeF(100, 50), 1'000'000);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->image.size(), QSize(100, 50));
    for (const QPointF p : GetParam().red) {
        expectColour(drawn->image, p.x(), p.y(), QColor(255, 0, 0));
    }
    for (const QPointF p : GetParam().clear) {
        expectColour(drawn->image, p.x(), p.y(), QColor(0, 0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Records, RtfMetafileShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase> &info) {
                             return std::string(info.param.name);
                         });

// Drawn at the size it is shown at, scale included: an image scaled down when painted would lose
// its thin lines.
TEST(RtfMetafiles, AScaledPictureIsDrawnAtTheSizeItIsShown)
{
    const QByteArray metafile = wmf(wmfStart() + wmfRecord(0x041B, {100, 100, 0, 0}));
    const auto document = readDocument("{\\rtf1 {\\pict\\wmetafile8\\picwgoal3000\\pichgoal1500"
                                       "\\picscalex50\\picscaley40 "
                                       + metafile.toHex() + "}}");
    const auto pictures = picturesOf(*document);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_DOUBLE_EQ(pictures[0].format.width(), 100);
    EXPECT_DOUBLE_EQ(pictures[0].format.height(), 40);
    EXPECT_EQ(pictures[0].image.size(), QSize(100, 40));
    expectColour(pictures[0].image, 0.25, 0.5, QColor(255, 0, 0));
}

// A metafile without the placeable header is shown as large as the window it sets first; a
// window record too short for its fields is passed over, not completed with the next record's
// bytes (its length, 5, would make a window 5 units wide, or move it by 5 and 50).
TEST(RtfMetafiles, AWindowRecordTooShortForItsFieldsIsPassedOver)
{
    const QByteArray redBrush
        = wmfRecord(0x02FC, {0}, le32(0x000000FF) + le16(0)) + wmfRecord(0x012D, {0});
    const QByteArray fill = wmfRecord(0x041B, {100, 200, 0, 0});
    const struct
    {
        const char *name;
        QByteArray metafile;
    } cases[] = {
        {"extent with one field",
         wmf(wmfRecord(0x020B, {0, 0}) + wmfRecord(0x020C, {100}) + wmfRecord(0x020B, {0, 0})
             + wmfRecord(0x020C, {100, 200}) + redBrush + fill)},
        {"origin with one field",
         wmf(wmfRecord(0x020B, {50}) + wmfRecord(0x020C, {100, 200}) + redBrush + fill)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto document
            = readDocument("{\\rtf1 {\\pict\\wmetafile8 " + c.metafile.toHex() + "}}");
        const auto pictures = picturesOf(*document);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_DOUBLE_EQ(pictures[0].format.width(), 200);
        EXPECT_DOUBLE_EQ(pictures[0].format.height(), 100);
        EXPECT_EQ(pictures[0].image.size(), QSize(200, 100));
        for (const QPointF p : {QPointF(0.02, 0.04), QPointF(0.5, 0.5), QPointF(0.98, 0.96)}) {
            expectColour(pictures[0].image, p.x(), p.y(), QColor(255, 0, 0));
        }
    }
}

struct HostileCase
{
    const char *name;
    QByteArray metafile;
};

void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray repeated(const QByteArray &piece, int count)
{
    return piece.repeated(count);
}

// A bitmap header claiming 60 000 by 60 000 pixels with a few bytes behind it.
QByteArray hugeDib()
{
    return le32(40) + le32(60000) + le32(60000) + le16(1) + le16(24) + QByteArray(24, '\0')
        + QByteArray(16, '\x7F');
}

const HostileCase kHostile[] = {
    {"WmfRecordSizePastTheEnd", wmf(wmfStart() + le32(0x7FFFFFFF) + le16(0x0324) + le16(3))},
    {"WmfRecordSizeZero", wmf(wmfStart() + le32(0) + le16(0x041B) + QByteArray(8, '\0'))},
    {"WmfZeroAndNegativeExtents",
     wmf(wmfRecord(0x020C, {0, 0}) + wmfRecord(0x020C, {-3, -5}) + wmfRecord(0x0410, {0, 0, 0, 0})
         + wmfRecord(0x041B, {100, 100, 0, 0}))},
    {"WmfHugeScaleAndFarPoints",
     wmf(wmfRecord(0x020C, {1, 1}) + wmfRecord(0x02FA, {1, 0, 0}, le32(0)) + wmfRecord(0x012D, {0})
         + wmfRecord(0x0213, {-32768, 32767}) + wmfRecord(0x0418, {32767, 32767, -32768, -32768})
         + wmfRecord(0x0817, {1, 1, 0, 0, 32767, 32767, -32768, -32768}))},
    {"WmfPointCountsBeyondTheRecord",
     wmf(wmfStart() + wmfRecord(0x0324, {65535, 1, 1, 2, 2}) + wmfRecord(0x0325, {65535})
         + wmfRecord(0x0538, {65535, 65535, 3, 1, 1, 2, 2, 3, 3}))},
    {"WmfManySavedStatesAndWildRestores",
     wmf(wmfStart() + repeated(wmfRecord(0x001E, {}), 30000) + wmfRecord(0x0127, {-32768})
         + wmfRecord(0x0127, {32767}) + wmfRecord(0x0127, {0})
         + wmfRecord(0x041B, {100, 100, 0, 0}))},
    {"WmfTensOfThousandsOfClipExclusions",
     wmf(wmfStart() +
         [] {
             QByteArray records;
             for (int i = 0; i < 20000; ++i) {
                 const int x = (i * 7) % 199, y = (i * 13) % 99;
                 records += wmfRecord(0x0415, {y + 1, x + 1, y, x});
             }
             return records;
         }()
         + repeated(wmfRecord(0x041B, {100, 200, 0, 0}), 2000))},
    {"WmfHugeFontsAndLyingStrings",
     wmf(wmfStart() + wmfRecord(0x02FB, {-32768, 32767, 450, 0, 900}, QByteArray(40, 'A'))
         + wmfRecord(0x012D, {1}) + wmfRecord(0x0A32, {50, 10, 65535, 6, 0, 0, 200, 100}, "ab")
         + wmfRecord(0x0521, {65535}, "abc") + repeated(wmfRecord(0x0521, {2}, "Ж\0\0"), 3000))},
    {"WmfLyingBitmaps",
     wmf(wmfStart()
         + wmfRecord(0x0F43, {0x20, 0xCC, 0, 60000, 60000, 0, 0, 100, 200, 0, 0}, hugeDib())
         + wmfRecord(0x0142, {5, 0}, hugeDib()) + wmfRecord(0x012D, {1})
         + wmfRecord(0x0940, {0x20, 0xCC, 0, 0, 32767, 32767, -32768, -32768}, hugeDib())
         + wmfRecord(0x0B41, {0x21, 0xF0, 0, 0, 0, 0, 0, 32767, 32767, -32768, -32768})
         + wmfRecord(0x041B, {100, 100, 0, 0}))},
    {"WmfObjectIndicesOutOfRange",
     wmf(wmfStart() + wmfRecord(0x012D, {65535}) + wmfRecord(0x01F0, {65535})
             + repeated(wmfRecord(0x02FC, {0}, le32(0xFF00) + le16(0)), 70000)
             + repeated(wmfRecord(0x01F0, {3}) + wmfRecord(0x02FC, {1}, le32(0) + le16(0)), 5000)
             + wmfRecord(0x012D, {65535}) + wmfRecord(0x041B, {100, 100, 0, 0}),
         65535)},
    {"WmfHeaderOnly", wmf(QByteArray())},
    {"WmfTruncatedHeader", QByteArray("\x01\x00\x09\x00\x00\x03", 6)},
    {"PlaceableWmfWithoutBoundsOrUnits",
     QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(18, '\0')
         + wmf(wmfStart() + wmfRecord(0x041B, {100, 100, 0, 0}))},
    {"EmfRecordSizesThatLie",
     emf(emfRedBrush() + le32(43) + le32(13) + QByteArray(16, '\0') + le32(43) + le32(4) + le32(43)
         + le32(0x7FFFFFF0))},
    {"EmfPointCountsBeyondTheRecord",
     emf(emfRedBrush() + emfRecord(86, {0, 0, 10, 10, 0xFFFFFFFF, 1, 2})
         + emfRecord(91, {0, 0, 10, 10, 0x7FFFFFFF, 0x7FFFFFFF, 5})
         + emfRecord(88, {0, 0, 10, 10, 0x40000000}))},
    {"EmfHugeAndBrokenWorldTransforms",
     emf(emfRedBrush() + emfRecord(35, {0x7149F2CA, 0, 0, 0x7149F2CA, 0, 0})
         + emfRecord(43, {0, 0, 37, 37}) + emfRecord(35, {0x7F800000, 0x7FC00000, 0, 0, 0, 0})
         + emfRecord(43, {0, 0, 37, 37}) + emfRecord(36, {0, 0, 0, 0, 0, 0, 2})
         + emfRecord(42, {0, 0, 37, 37}) + emfRecord(17, {7}) + emfRecord(9, {0, 0})
         + emfRecord(11, {0x7FFFFFFF, 1})
         + emfRecord(43, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF}))},
    {"EmfTextPastTheRecord",
     emf(emfRecord(82, {1, 0x7FFFFFFF, 0, 900, 0, 400}) + emfRecord(37, {1})
         + emfRecord(
             84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 0x7FFFFFFF, 0xFFFFFFF0, 0, 0, 0, 0, 0, 0xFFFFFFF0})
         + emfRecord(84, {0, 0, 10, 10, 1, 0, 0, 5, 5, 2, 76, 0, 0, 0, 0, 0, 0x7FFFFFFF},
                     QByteArray("A\0B\0", 4)))},
    {"EmfBitmapOffsetsPastTheRecord",
     emf(emfRecord(81,
                   {0, 0, 10, 10, 0, 0, 0, 0, 10, 10, 80, 0x7FFFFFFF, 0xFFFFFFF0, 5, 0, 0x00CC0020,
                    10, 10})
         + emfRecord(81,
                     {0, 0, 10, 10, 0, 0, 0, 0, 10, 10, 80, 56, 136, 0, 0, 0x00CC0020, 0x7FFFFFFF,
                      0x7FFFFFFF},
                     hugeDib()))},
    {"EmfLongPathsAndClips",
     emf(emfRedBrush() + emfRecord(59, {}) + emfRecord(27, {0, 0})
         + emfRecord(88, {0, 0, 10, 10, 30000},
                     [] {
                         QByteArray points;
                         for (int i = 0; i < 30000; ++i) {
                             points += le16((i * 37) % 300 - 100) + le16((i * 11) % 200 - 50);
                         }
                         return points;
                     }())
         + emfRecord(61, {}) + emfRecord(60, {}) + emfRecord(67, {1}) + emfRecord(62, {0, 0, 9, 9})
         + emfRecord(64, {0, 0, 9, 9}) + repeated(emfRecord(33, {}), 10000)
         + emfRecord(34, {0x80000000}) + emfRecord(43, {0, 0, 37, 37}))},
    {"EmfAbsurdFrameAndDevice",
     emf(emfRedBrush() + emfRecord(43, {0, 0, 37, 37}),
         {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF})},
    {"EmfEmptyFrameAndBounds", emf(emfRedBrush() + emfRecord(43, {0, 0, 37, 37}), {0, 0, 0, 0})},
    {"EmfHeaderOnly", emf(QByteArray())},
};

class RtfHostileMetafiles : public testing::TestWithParam<HostileCase>
{ };

// Every case is drawn or refused without a crash, within a bounded picture, and the text around
// it in a document survives. (The time each takes is held by the fuzz target's limit.)
TEST_P(RtfHostileMetafiles, AreDrawnWithinBoundsOrRefused)
{
    const QByteArray &metafile = GetParam().metafile;
    const auto drawn = rtf::detail::drawMetafile(metafile, QSizeF(), 40'000'000);
    if (drawn) {
        EXPECT_LE(qint64(drawn->image.width()) * drawn->image.height(), 4'000'000);
        EXPECT_LE(std::max(drawn->image.width(), drawn->image.height()), 8192);
        EXPECT_FALSE(drawn->image.isNull());
    }
    const char *kind = rtf::detail::isEnhancedMetafile(metafile) ? "\\emfblip" : "\\wmetafile8";
    const auto document
        = readDocument(QByteArray("{\\rtf1 before{\\pict") + kind
                       + "\\picwgoal30000\\pichgoal30000 " + metafile.toHex() + "}after}");
    EXPECT_TRUE(document->toPlainText().startsWith(QStringLiteral("before")));
    EXPECT_TRUE(document->toPlainText().endsWith(QStringLiteral("after")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfHostileMetafiles, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
