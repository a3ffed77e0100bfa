// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "Metafile.h"

#include "CodePage.h"
#include "Picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <variant>
#include <vector>

// The records are those of the published Windows metafile formats (WMF, EMF); their numbers and
// field offsets are written where each is played. Coordinates go from the metafile's logical
// units to the image's pixels through the world transform, the window and the viewport, as GDI
// plays them into a rectangle; all drawing is done in image pixels, which keeps pen widths, font
// sizes and far-away points under control.

namespace rtf::detail {

namespace {

constexpr qint64 kMaxImagePixels = 4'000'000;
constexpr int kMaxSide = 8192;
constexpr double kFar = 65536; // image coordinates are clamped here, far outside any picture
// Further saves are ignored, which bounds the memory a run of save records can take.
constexpr std::size_t kMaxSavedStates = 256;
// The most one bitmap may hold, and the least the whole budget for bitmaps starts with.
constexpr qint64 kMaxBitmapPixels = 16'000'000;
// Pattern brushes have this limit of their own and do not draw on the budget of the blits.
constexpr qint64 kMaxPatternPixels = 256 * 256;
// Drawing stops after this many image pixels' worth of work per image pixel: eight times what the
// busiest picture of the corpus needs, and a bound on the time a small hostile file can take.
constexpr qint64 kWorkPerPixel = 32;

// The little-endian fields of one record; a field outside the record reads as 0.
class Record
{
public:
    // Keeps a pointer into the array without copying, so the array must outlive the record and
    // stay unchanged. A negative size is allowed: no field then lies inside, and each one reads as
    // 0. That is how a file cut off within its header is turned down.
    Record(const QByteArray &data, qsizetype start, qsizetype size)
        : m_p(reinterpret_cast<const unsigned char *>(data.constData()) + start)
        , m_size(size)
    { }

    qsizetype size() const { return m_size; }
    // Compares by subtraction, so a huge count from the file cannot overflow a sum of at and
    // count.
    bool has(qint64 at, qint64 count) const
    {
        return at >= 0 && count >= 0 && at <= m_size && count <= m_size - at;
    }
    quint8 u8(qint64 at) const { return has(at, 1) ? m_p[at] : 0; }
    quint16 u16(qint64 at) const { return has(at, 2) ? quint16(m_p[at] | m_p[at + 1] << 8) : 0; }
    qint16 i16(qint64 at) const { return qint16(u16(at)); }
    quint32 u32(qint64 at) const
    {
        if (!has(at, 4)) {
            return 0;
        }
        // Each byte is widened to unsigned before the shift: a byte of 0x80 or more shifted by 24
        // as an int would run into the sign bit.
        return quint32(m_p[at]) | quint32(m_p[at + 1]) << 8 | quint32(m_p[at + 2]) << 16
            | quint32(m_p[at + 3]) << 24;
    }
    qint32 i32(qint64 at) const { return qint32(u32(at)); }
    // WMF writes its coordinates and sizes in two bytes, EMF in four.
    qint32 signedOf(qint64 at, qint64 width) const { return width == 2 ? i16(at) : i32(at); }
    // Infinities and NaN read as 0, so a broken world transform does not carry them into the
    // matrix.
    float f32(qint64 at) const
    {
        const quint32 bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    QColor color(qint64 at) const { return QColor(u8(at), u8(at + 1), u8(at + 2)); }
    // A copy of the range, or nothing at all when it does not lie wholly inside the record; a part
    // is not returned.
    QByteArray bytes(qint64 at, qint64 count) const
    {
        return has(at, count) ? QByteArray(reinterpret_cast<const char *>(m_p + at), count)
                              : QByteArray();
    }

private:
    const unsigned char *m_p;
    qsizetype m_size;
};

// The width stays in logical units until something is stroked, because the mapping may change
// after the pen was made or selected. A cosmetic pen ignores its width and draws the finest line.
struct Pen
{
    bool none = false;
    QColor color = Qt::black;
    double width = 0; // logical units
    bool cosmetic = true;
    Qt::PenStyle style = Qt::SolidLine;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

// currentBrush tries the fields in turn: none, then the pattern, then the hatch, then the plain
// colour. A hatch of -1 means there is none.
struct Brush
{
    bool none = false;
    QColor color = Qt::white;
    int hatch = -1;
    QImage pattern;
};

struct Font
{
    QString face;
    double height = 0; // logical units; negative: of the letters, positive: of the cell
    double width = 0;  // the letters' average width, logical units; 0: the font's own
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0; // tenths of a degree
    int charset = 1;
    int pitchFamily = 0;
};

// Palettes and regions: they take a place in the object table and are not drawn.
struct Placeholder
{ };

using Object = std::variant<Placeholder, Pen, Brush, Font>;

// Everything that save and restore carry, copied whole. The collected path, the object table and
// the budgets live outside it and so are untouched by a restore.
struct State
{
    Pen pen;
    Brush brush;
    Font font;
    QColor text = Qt::black;
    QColor back = Qt::white;
    bool opaque = true;
    Qt::FillRule fill = Qt::OddEvenFill;
    quint32 align = 0;
    int rop2 = 13; // R2_COPYPEN
    QPointF position;
    int mapMode = 1; // MM_TEXT
    QPointF windowOrg;
    QSizeF windowExt{1, 1};
    QPointF viewportOrg;
    QSizeF viewportExt{1, 1};
    QTransform world;
    std::optional<QRegion> clip; // image pixels; none: the whole picture
};

// The low four bits choose the line; cap, join and kind sit in higher bits and are read by
// makePen. Unknown numbers draw solid.
Qt::PenStyle penStyle(quint32 style)
{
    switch (style & 0xF) {
    case 1:
        return Qt::DashLine;
    case 2:
    case 7: // PS_ALTERNATE
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// For an extended pen, style 0x10201 reads as 0x1 dashed, 0x200 a flat cap, no join bits and so
// round, and 0x10000 geometric: a width above 1 is then scaled with the picture. The kind bits
// count for extended pens alone.
Pen makePen(quint32 style, double width, QColor color, bool extended)
{
    Pen pen;
    pen.style = penStyle(style);
    pen.none = pen.style == Qt::NoPen;
    pen.color = color;
    // Geometric pens (extended ones marked so) have a width in logical units; 0 and 1 draw the
    // finest line, as do cosmetic extended pens whatever they say.
    pen.cosmetic = width <= 1 || (extended && (style & 0xF0000) == 0);
    pen.width = width;
    switch (style & 0xF00) {
    case 0x100:
        pen.cap = Qt::SquareCap;
        break;
    case 0x200:
        pen.cap = Qt::FlatCap;
        break;
    default:
        break;
    }
    switch (style & 0xF000) {
    case 0x1000:
        pen.join = Qt::BevelJoin;
        break;
    case 0x2000:
        pen.join = Qt::MiterJoin;
        break;
    default:
        break;
    }
    return pen;
}

// Styles other than 1 and 2, and hatch numbers above 5, give a solid brush in the colour.
Brush makeBrush(quint32 style, QColor color, quint32 hatch)
{
    Brush brush;
    brush.color = color;
    if (style == 1) { // BS_NULL
        brush.none = true;
    } else if (style == 2 && hatch <= 5) { // BS_HATCHED
        brush.hatch = int(hatch);
    }
    return brush;
}

Qt::BrushStyle hatchStyle(int hatch)
{
    // Indexed by the metafile's hatch number, so the order of the entries matters.
    static const Qt::BrushStyle styles[]
        = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return styles[std::clamp(hatch, 0, 5)];
}

// Charsets with no code page of their own fall back to 1252, so bytes decode to something whatever
// the font record says.
int codePageOfFont(const Font &font)
{
    if (font.charset == 2) { // the symbol charset: bytes are the font's own
        return 1252;
    }
    const int codePage = codePageOfCharset(font.charset);
    return codePage != 0 ? codePage : 1252;
}

// Has to be asked before clamped: NaN compares false with both limits, so std::clamp would hand it
// back unchanged.
bool finitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPointF clamped(QPointF p)
{
    return QPointF(std::clamp(p.x(), -kFar, kFar), std::clamp(p.y(), -kFar, kFar));
}

// count points of two coordinates, each width bytes; none when the record is too short.
std::vector<QPointF> readPoints(const Record &r, qint64 at, qint64 count, qint64 width)
{
    std::vector<QPointF> out;
    // The room is checked before reserving: a count of billions in a short record costs nothing.
    if (count < 0 || !r.has(at, count * 2 * width)) {
        return out;
    }
    out.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        out.emplace_back(r.signedOf(at + 2 * width * i, width),
                         r.signedOf(at + 2 * width * i + width, width));
    }
    return out;
}

// count advances step bytes apart, each width bytes; none when the record is too short.
std::vector<double> readAdvances(const Record &r, qint64 at, qint64 count, qint64 step,
                                 qint64 width)
{
    // step and width differ when each entry holds more than is wanted: with a step of 8 and a
    // width of 4 the x advance is read and the y advance beside it skipped.
    std::vector<double> out;
    if (!r.has(at, count * step)) {
        return out;
    }
    out.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        out.push_back(r.signedOf(at + step * i, width));
    }
    return out;
}

// A logical font at at: its sizes are width bytes each, then the flag bytes and the face, of
// bytes in WMF and of UTF-16 in EMF.
Font readFont(const Record &r, qint64 at, qint64 width, bool wideFace)
{
    // With at 6 and width 2 the height is at 6, the width at 8, the escapement at 10, the weight
    // at 14, the flags from 16, the charset at 19, the pitch at 23 and the face from 24. The field
    // at 3 * width, the orientation, is not read.
    Font font;
    font.height = r.signedOf(at, width);
    font.width = std::abs(double(r.signedOf(at + width, width)));
    font.escapement = r.signedOf(at + 2 * width, width);
    font.weight = r.signedOf(at + 4 * width, width);
    const qint64 flags = at + 5 * width;
    font.italic = r.u8(flags) != 0;
    font.underline = r.u8(flags + 1) != 0;
    font.strikeOut = r.u8(flags + 2) != 0;
    font.charset = r.u8(flags + 3);
    font.pitchFamily = r.u8(flags + 7);
    const qint64 faceAt = flags + 8;
    if (wideFace) {
        for (qint64 i = 0; i < 32 && r.has(faceAt + 2 * i, 2) && r.u16(faceAt + 2 * i) != 0; ++i) {
            font.face += QChar(r.u16(faceAt + 2 * i));
        }
    } else {
        // A record that ends before the face gives a negative count, for which bytes returns
        // nothing. The name ends at its first zero byte or after 32 bytes.
        QByteArray face = r.bytes(faceAt, std::min<qint64>(32, r.size() - faceAt));
        face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
        font.face = QString::fromLatin1(face);
    }
    return font;
}

// Both scale their extents by two fractions; one of nothing is passed over.
void scaleExtent(QSizeF &ext, double xNum, double xDen, double yNum, double yDen)
{
    if (xNum != 0 && xDen != 0 && yNum != 0 && yDen != 0) {
        ext = QSizeF(ext.width() * xNum / xDen, ext.height() * yNum / yDen);
    }
}

// A zero side leaves the old extent in place, so toImage keeps a usable window to divide by.
// Negative sides are taken: they turn an axis round.
void setExtent(QSizeF &ext, double width, double height)
{
    if (width != 0 && height != 0) {
        ext = QSizeF(width, height);
    }
}

// The part of a bitmap a blit takes, in the decoded image's top-down rows: a DIB whose height is
// positive counts its rows from the bottom.
QRectF sourceRect(const QByteArray &dib, const QImage &image, double x, double y, double width,
                  double height)
{
    // A header size of 12 is the old core header, whose height is a 16-bit field at 6; the others
    // have 32 bits at 8.
    const Record header(dib, 0, dib.size());
    const bool bottomUp = header.u32(0) == 12 ? header.i16(6) > 0 : header.i32(8) > 0;
    if (width <= 0 || height <= 0) {
        return QRectF(image.rect());
    }
    // With an image 100 rows high, y 10 and height 30 counted from the bottom start at row 100 -
    // 10 - 30 = 60 from the top.
    const double top = bottomUp ? image.height() - y - height : y;
    return QRectF(x, top, width, height);
}

// Plays one metafile from start to end. Records either change m_state or draw; most figures go
// from shape through toDevice, which maps them to image pixels, to strokeDevice, which paints
// them, adds them to an open path or just measures them. Painting is paid for through spend, and
// once that budget is gone the record loops stop.
class Player
{
public:
    // Draws into image, or only measures where drawing goes when image is null.
    Player(QImage *image, const QTransform &deviceToImage, double hairline)
        : m_image(image)
        , m_base(deviceToImage)
        , m_hairline(hairline)
    {
        // An image of 1000 by 1000 gets 36 million units. The fixed 4 million lets a tiny image
        // still play a long metafile: at 8 units a record that alone covers 500,000 of them.
        // Measuring has no image and counts as a million pixels.
        const qint64 pixels = image ? qint64(image->width()) * image->height() : 1'000'000;
        m_work = pixels * kWorkPerPixel + 4'000'000;
        m_bitmapBudget = std::max<qint64>(pixels * 4, kMaxBitmapPixels);
        // When measuring the painter is not begun, so each method that paints has to return before
        // it reaches m_painter.
        if (image) {
            m_painter.begin(image);
            m_painter.setRenderHint(QPainter::Antialiasing);
            m_painter.setRenderHint(QPainter::TextAntialiasing);
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        }
        // Qt's fonts need a QGuiApplication. Without one, text draws no letters, though the opaque
        // box of a text record is still filled.
        m_text = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    }

    // Set as soon as something is painted or measured; a metafile that leaves it false yields no
    // picture.
    bool drew() const { return m_drew; }
    // Below zero the budget does not recover, so this also ends the record loops for good.
    bool stopped() const { return m_work < 0; }
    QRectF measured() const { return m_bounds; }

    void playWmf(const QByteArray &data, qsizetype pos, int objects, QPointF windowOrg,
                 QSizeF windowExt, QSizeF imageSize);
    void playEmf(const QByteArray &data, QSizeF devicePerMillimetre);

private:
    QTransform toImage() const;
    double scaleOf(const QTransform &t) const;
    bool toDevice(QPainterPath &path) const;
    bool spend(qint64 cost);
    qint64 areaCost(const QRectF &bounds) const;
    void applyClip();
    QRegion regionOf(QPainterPath path) const;
    QPen currentPen(const QTransform &t) const;
    QBrush currentBrush() const;

    void shape(QPainterPath logical, bool fill, bool stroke);
    void rectangle(QRectF box, bool ellipse);
    void roundRect(QRectF box, double cornerWidth, double cornerHeight);
    void pixel(QPointF at, QColor color);
    void fillDevice(const QPainterPath &device, const QBrush &brush);
    void strokeDevice(const QPainterPath &device, bool fill, bool stroke);
    void lineTo(QPointF to);
    void polyline(const std::vector<QPointF> &points, bool fromPosition, bool bezier);
    void polygons(const std::vector<std::vector<QPointF>> &polygons, bool closed);
    void arc(QRectF box, QPointF start, QPointF end, int kind);
    void clipRect(QRectF logical, bool exclude);
    void clipPath(int mode);
    void unclip();
    void text(QPointF reference, const QString &chars, const std::vector<double> &dx,
              quint32 options, QRectF rect);
    void blit(QRectF dest, const QByteArray &dib, double sx, double sy, double sw, double sh,
              quint32 rop);
    void save();
    void restore(int which);
    void select(const Object &object);
    QImage pattern(const QByteArray &dib);
    Brush patternBrush(const QByteArray &dib);
    QString decoded(const QByteArray &bytes);
    QImage bitmap(const QByteArray &dib);

    QImage *m_image;
    QPainter m_painter;
    QTransform m_base; // device to image
    // Image pixels to one pixel of the shown size: 0.5 when a picture shown 400 wide is drawn into
    // 200. It is the least pen width and the scale of pattern brushes.
    double m_hairline;
    bool m_emf = false;
    QSizeF m_devicePerMillimetre{96 / 25.4, 96 / 25.4};
    State m_state;
    std::vector<State> m_saved;
    // Set wherever m_state.clip changes, since the painter learns of a new clip in applyClip and
    // nowhere else.
    bool m_clipDirty = true;
    // Between begin and end of an EMF path: figures are then collected in m_path instead of drawn.
    bool m_inPath = false;
    QPainterPath m_path; // image pixels
    // Work left, in rough image pixels; negative once it has run out.
    qint64 m_work = 0;
    // Pixels that the blits may still decode, all bitmaps together.
    qint64 m_bitmapBudget = 0;
    bool m_drew = false;
    bool m_text = false;
    QRectF m_bounds;
    CodePageDecoder m_decoder;
};

// Qt applies the left factor first, so a point goes through the world transform, then the page,
// then device to image. It is built anew for each use, since a record may change any part of it.
QTransform Player::toImage() const
{
    const State &s = m_state;
    QTransform page;
    auto ratio = [](double viewport, double window) {
        return window != 0 ? viewport / window : 1.0;
    };
    // A WMF is fitted into the image whatever map mode it sets: a window of 2000 by 1000 on an
    // image of 400 by 200 scales by 0.2, and (500, 500) lands on (100, 100).
    const int mode = m_emf ? s.mapMode : 8;
    if (mode == 7 || mode == 8) { // MM_ISOTROPIC, MM_ANISOTROPIC
        double sx = ratio(s.viewportExt.width(), s.windowExt.width());
        double sy = ratio(s.viewportExt.height(), s.windowExt.height());
        // Both axes take the smaller scale but keep their own direction: 2 and -3 become 2 and -2.
        if (mode == 7) {
            const double least = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(least, sx);
            sy = std::copysign(least, sy);
        }
        page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y())
            * QTransform::fromScale(sx, sy)
            * QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    } else {
        // MM_TEXT is a device pixel a unit; the others are lengths, with y going up.
        static const double millimetres[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        // Millimetres to one logical unit. Mode 6 has 1440 units to the inch, so at 96 pixels per
        // 25.4 mm a line of 1440 units is 96 pixels long. Modes outside 2 to 6 get 0 and fall to
        // one pixel a unit.
        const double mm = mode >= 2 && mode <= 6 ? millimetres[mode] : 0;
        const double sx = mm > 0 ? mm * m_devicePerMillimetre.width() : 1;
        const double sy = mm > 0 ? -mm * m_devicePerMillimetre.height() : 1;
        page = QTransform::fromTranslate(-s.windowOrg.x(), -s.windowOrg.y())
            * QTransform::fromScale(sx, sy)
            * QTransform::fromTranslate(s.viewportOrg.x(), s.viewportOrg.y());
    }
    return s.world * page * m_base;
}

// One figure for both axes, used for pen widths: the root of the area scale, so a stretch of 4 by
// 1 widens a pen twice. A scale that is not finite gives 0, and the pen falls back to the
// hairline.
double Player::scaleOf(const QTransform &t) const
{
    const double scale = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(scale) ? std::min(scale, kFar) : 0;
}

// Maps the path in place. On false it is left mapped but not fully clamped, so the caller must
// drop it.
bool Player::toDevice(QPainterPath &path) const
{
    path = toImage().map(path);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (!finitePoint(p)) {
            return false;
        }
        const QPointF c = clamped(p);
        if (c != p) {
            path.setElementPositionAt(i, c.x(), c.y());
        }
    }
    return true;
}

// The cost is taken off even when the answer is false, and nothing adds to the budget, so after
// one refusal all later calls are refused too. The minimum of 1 keeps free steps from running
// without end.
bool Player::spend(qint64 cost)
{
    m_work -= std::max<qint64>(cost, 1);
    return m_work >= 0;
}

// Counts the part inside the image alone, as the rest is not painted. An unclipped area of 10 by
// 10 costs 100 + 16; each rectangle of the clip adds 4, since a ragged clip slows the painting.
qint64 Player::areaCost(const QRectF &bounds) const
{
    const QRectF shown = m_image ? bounds & QRectF(m_image->rect()) : QRectF();
    const qint64 clipRects = m_state.clip ? m_state.clip->rectCount() : 0;
    return qint64(shown.width() * shown.height()) + 16 + clipRects * 4;
}

// The pixels of the image a path covers: cut to the image first, since a region is built row by
// row.
QRegion Player::regionOf(QPainterPath path) const
{
    // Needs an image, so callers return earlier when measuring. The frame is a pixel larger on
    // each side, which keeps the edges of the cut outside the picture. The points are rounded to
    // whole pixels.
    QPainterPath picture;
    picture.addRect(QRectF(m_image->rect()).adjusted(-1, -1, 1, 1));
    path.setFillRule(m_state.fill);
    return QRegion(path.intersected(picture).toFillPolygon().toPolygon(), m_state.fill);
}

// Hands the clip to the painter just before something is painted, so a run of clip records costs
// one change. Call it before m_painter.save(): a restore would take the new clip back while the
// flag already says it is set.
void Player::applyClip()
{
    if (!m_clipDirty) {
        return;
    }
    m_clipDirty = false;
    if (m_state.clip) {
        m_painter.setClipRegion(*m_state.clip);
    } else {
        m_painter.setClipping(false);
    }
}

// A pen 20 wide under a scale of 0.1 is 2 pixels wide; none gets thinner than the hairline. Of the
// raster operations, black (1), nothing (11) and white (16) are told apart; the others draw in the
// pen's own colour.
QPen Player::currentPen(const QTransform &t) const
{
    const Pen &p = m_state.pen;
    if (p.none || m_state.rop2 == 11) { // R2_NOP
        return Qt::NoPen;
    }
    double width = p.cosmetic ? m_hairline : std::max(m_hairline, p.width * scaleOf(t));
    width = std::min(width, 4.0 * kMaxSide);
    QColor color = p.color;
    if (m_state.rop2 == 1) {
        color = Qt::black;
    } else if (m_state.rop2 == 16) {
        color = Qt::white;
    }
    QPen pen(color, width, p.style, p.cap, p.join);
    return pen;
}

QBrush Player::currentBrush() const
{
    const Brush &b = m_state.brush;
    if (b.none || m_state.rop2 == 11) {
        return Qt::NoBrush;
    }
    if (!b.pattern.isNull()) {
        // Scaled by the hairline so that a pixel of the pattern covers a pixel of the shown size,
        // even when the image is drawn smaller than it is shown.
        QBrush brush(b.pattern);
        brush.setTransform(QTransform::fromScale(m_hairline, m_hairline));
        return brush;
    }
    if (b.hatch >= 0) {
        return QBrush(b.color, hatchStyle(b.hatch));
    }
    return QBrush(b.color);
}

// Paints at once, without looking at m_inPath, and takes the brush as given. Single pixels, the
// boxes behind text and the fills of blit come here.
void Player::fillDevice(const QPainterPath &device, const QBrush &brush)
{
    if (!m_image) {
        m_bounds |= device.boundingRect();
        m_drew = true;
        return;
    }
    if (!spend(areaCost(device.boundingRect()) + device.elementCount())) {
        return;
    }
    applyClip();
    m_painter.fillPath(device, brush);
    m_drew = true;
}

// Expects image pixels. An open path is asked about first, so figures inside one neither paint nor
// count as drawn until the path itself is used.
void Player::strokeDevice(const QPainterPath &device, bool fill, bool stroke)
{
    if (m_inPath) {
        m_path.addPath(device);
        return;
    }
    if (!m_image) {
        m_bounds |= device.boundingRect();
        m_drew = true;
        return;
    }
    QPen pen = stroke ? currentPen(toImage()) : QPen(Qt::NoPen);
    const QBrush brush = fill ? currentBrush() : QBrush(Qt::NoBrush);
    if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) {
        return;
    }
    // A whole pen width on each side, although half of it lies outside the outline: a generous
    // bound used just for the cost.
    const double margin = pen.style() == Qt::NoPen ? 0 : pen.widthF();
    const QRectF bounds = device.boundingRect().adjusted(-margin, -margin, margin, margin);
    qint64 cost = device.elementCount() * 4;
    if (brush.style() != Qt::NoBrush) {
        cost += areaCost(bounds);
    }
    double length = 0;
    if (pen.style() != Qt::NoPen) {
        length = device.length();
        cost += qint64(std::min(length, kFar) * std::max(1.0, std::min(margin, kFar))) + 16;
    }
    if (!spend(cost)) {
        return;
    }
    // Qt cuts a dashed line into every one of its dashes: far too many on a long one.
    if (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen && length > 100'000) {
        pen.setStyle(Qt::SolidLine);
    }
    applyClip();
    // A hatch paints its lines alone, so in opaque mode the background goes under it first;
    // painted later it would cover the hatch.
    if (brush.style() != Qt::NoBrush && m_state.opaque && m_state.brush.hatch >= 0) {
        m_painter.fillPath(device, m_state.back);
    }
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    m_painter.drawPath(device);
    m_drew = true;
}

// Turns a figure in logical units into image pixels and passes it on. A figure with a point that
// does not map to a finite place is dropped whole.
void Player::shape(QPainterPath logical, bool fill, bool stroke)
{
    logical.setFillRule(m_state.fill);
    if (!toDevice(logical)) {
        return;
    }
    strokeDevice(logical, fill, stroke);
}

void Player::rectangle(QRectF box, bool ellipse)
{
    QPainterPath path;
    if (ellipse) {
        // The corners may come in any order, or swapped by a negative size, hence normalized.
        path.addEllipse(box.normalized());
    } else {
        path.addRect(box.normalized());
    }
    shape(path, true, true);
}

void Player::roundRect(QRectF box, double cornerWidth, double cornerHeight)
{
    QPainterPath path;
    // The record gives the full width and height of the corner ellipse; Qt wants its radii, so a
    // corner of 20 becomes 10.
    path.addRoundedRect(box.normalized(), std::abs(cornerWidth) / 2.0,
                        std::abs(cornerHeight) / 2.0);
    shape(path, true, true);
}

void Player::pixel(QPointF at, QColor color)
{
    QPainterPath dot;
    // A square of one logical unit, not one image pixel, so neighbouring pixels of an enlarged
    // picture still meet.
    dot.addRect(QRectF(at, QSizeF(1, 1)));
    if (toDevice(dot)) {
        fillDevice(dot, color);
    }
}

void Player::lineTo(QPointF to)
{
    const QTransform t = toImage();
    const QPointF from = t.map(m_state.position);
    const QPointF end = t.map(to);
    // Kept in logical units and moved even when the line cannot be drawn, so the next line starts
    // where the metafile expects it.
    m_state.position = to;
    if (!finitePoint(from) || !finitePoint(end)) {
        return;
    }
    if (m_inPath) {
        // Goes on from the last point of the path; a moveTo is added just for an empty one. Adding
        // each line as a path of its own would split the outline into loose pieces that do not
        // close or fill as one figure.
        if (m_path.elementCount() == 0) {
            m_path.moveTo(clamped(from));
        }
        m_path.lineTo(clamped(end));
        return;
    }
    QPainterPath line(clamped(from));
    line.lineTo(clamped(end));
    strokeDevice(line, false, true);
}

// Starting from the position, all the points are targets; otherwise the first one is the start.
// Curves take three points each: 7 points without the position make a start and two curves, and
// one or two left over at the end are ignored.
void Player::polyline(const std::vector<QPointF> &points, bool fromPosition, bool bezier)
{
    if (points.empty()) {
        return;
    }
    QPainterPath path(fromPosition ? m_state.position : points.front());
    std::size_t i = fromPosition ? 0 : 1;
    if (bezier) {
        for (; i + 2 < points.size(); i += 3) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
        }
    } else {
        for (; i < points.size(); ++i) {
            path.lineTo(points[i]);
        }
    }
    // Done in logical units, before toDevice maps the path into image pixels.
    if (fromPosition) {
        m_state.position = path.currentPosition();
    }
    if (!toDevice(path)) {
        return;
    }
    // As in lineTo, the points continue the open figure. Element 0 is the position the path has
    // already reached, so copying starts at 1.
    if (m_inPath && fromPosition) {
        if (m_path.elementCount() == 0) {
            m_path.moveTo(path.elementAt(0));
        }
        for (int k = 1; k < path.elementCount(); ++k) {
            const QPainterPath::Element e = path.elementAt(k);
            // Qt stores a curve as three elements in a row, a CurveToElement and two data
            // elements, so all three are taken and k skips the last two.
            if (e.type == QPainterPath::CurveToElement && k + 2 < path.elementCount()) {
                m_path.cubicTo(e, path.elementAt(k + 1), path.elementAt(k + 2));
                k += 2;
            } else {
                m_path.lineTo(e);
            }
        }
        return;
    }
    strokeDevice(path, false, true);
}

// All the outlines go into one path, so the fill rule sees them together: one inside another can
// become a hole, which would be lost if each were filled alone.
void Player::polygons(const std::vector<std::vector<QPointF>> &polygons, bool closed)
{
    QPainterPath path;
    for (const auto &points : polygons) {
        if (points.empty()) {
            continue;
        }
        path.moveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            path.lineTo(points[i]);
        }
        if (closed) {
            path.closeSubpath();
        }
    }
    shape(path, closed, true);
}

// kind: 0 an arc, 1 a pie, 2 a chord. GDI goes counterclockwise from the start to the end.
void Player::arc(QRectF box, QPointF start, QPointF end, int kind)
{
    box = box.normalized();
    // An empty box would make the angles below divide by zero.
    if (box.isEmpty()) {
        return;
    }
    const QPointF c = box.center();
    // Dividing by the box's sides turns the ellipse into a circle, as arcTo counts its angles. In
    // a box 200 by 100 the direction (100, -50) from the centre is 45 degrees, not about 27. The
    // minus is there because y goes down.
    auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180
            / M_PI;
    };
    const double a0 = angle(start);
    double sweep = angle(end) - a0;
    // From 90 to 0 degrees the difference is -90, so the arc runs 270 degrees counterclockwise.
    // Equal start and end give the whole ellipse.
    if (sweep <= 0) {
        sweep += 360;
    }
    QPainterPath path;
    if (kind == 1) {
        // From the centre arcTo adds the first straight side by itself, and closing adds the
        // second. An arc or chord begins on the ellipse instead, so that no line from the centre
        // appears.
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == 2) {
            path.closeSubpath();
        }
    }
    shape(path, kind != 0, true);
}

void Player::clipRect(QRectF logical, bool exclude)
{
    if (!m_image) {
        return;
    }
    const QTransform t = toImage();
    const QPolygonF mapped = t.map(QPolygonF(logical.normalized()));
    // A corner that is not finite leaves the clip as it was.
    for (const QPointF &p : mapped) {
        if (!finitePoint(p)) {
            return;
        }
    }
    QRegion region;
    // Without rotation or shear the result is a plain rectangle, rounded to pixels, which spares
    // the costly way through a path.
    if (t.type() <= QTransform::TxScale) {
        const QRectF r = mapped.boundingRect();
        region = QRegion(QRectF(clamped(r.topLeft()), clamped(r.bottomRight())).toRect());
    } else {
        QPainterPath path;
        path.addPolygon(mapped);
        region = regionOf(path);
    }
    // No clip means the whole image, which must be written out as a region before something can be
    // cut from it.
    const QRegion whole = m_state.clip ? *m_state.clip : QRegion(m_image->rect());
    // The cost grows with the rectangles the clip already has, since repeated exclusions split it
    // into more and more of them.
    if (!spend(whole.rectCount() * 8 + 16)) {
        return;
    }
    m_state.clip = exclude ? whole.subtracted(region) : whole.intersected(region);
    m_clipDirty = true;
}

// Regions are not read: selecting one goes back to the whole picture.
void Player::unclip()
{
    m_state.clip.reset();
    m_clipDirty = true;
}

// EMF's clipping to the path: RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5.
void Player::clipPath(int mode)
{
    // The path is taken and the bracket closed before any return, so the path is used up even when
    // measuring or when the budget refuses.
    const QPainterPath path = m_path;
    m_path = QPainterPath();
    m_inPath = false;
    if (!m_image) {
        return;
    }
    const QRect imageRect = m_image->rect();
    if (!spend(path.elementCount() * 16 + areaCost(path.boundingRect()) / 8)) {
        return;
    }
    // Cutting a path of very many pieces to the picture takes long: its bounds stand in.
    QPainterPath outline;
    outline.addRect(path.boundingRect());
    const QRegion region = regionOf(path.elementCount() > 20'000 ? outline : path);
    const QRegion whole = m_state.clip ? *m_state.clip : QRegion(imageRect);
    switch (mode) {
    case 1:
        m_state.clip = whole.intersected(region);
        break;
    case 2:
        m_state.clip = whole.united(region);
        break;
    case 3:
        m_state.clip = whole.xored(region);
        break;
    case 4:
        m_state.clip = whole.subtracted(region);
        break;
    // Mode 5 and unknown modes replace the clip with the path, whatever it was before.
    default:
        m_state.clip = region;
        break;
    }
    m_clipDirty = true;
}

// Places the reference point, fills the opaque box, builds a font of the mapped size, works out
// each character's place and the alignment, then draws in a painter turned and moved to the point.
// Bit 2 of the options means rect is the background, bit 4 that rect clips the text.
void Player::text(QPointF reference, const QString &chars, const std::vector<double> &dx,
                  quint32 options, QRectF rect)
{
    const bool updatePosition = (m_state.align & 1) != 0; // TA_UPDATECP
    if (updatePosition) {
        reference = m_state.position;
    }
    const QTransform t = toImage();
    const QPointF at = t.map(reference);
    // A far point is not clamped as in figures: that would move the text to a place where it does
    // not belong.
    if (!finitePoint(at) || std::abs(at.x()) > kFar || std::abs(at.y()) > kFar) {
        return;
    }
    // Measuring counts the reference point alone, so it needs no font.
    if (!m_image) {
        m_bounds |= QRectF(at, QSizeF(1, 1));
        m_drew = true;
        return;
    }
    // Comes before the check for empty text, because a text record without characters can be used
    // just to fill its rectangle.
    if ((options & 2) && !rect.isEmpty()) { // ETO_OPAQUE
        QPainterPath box;
        box.addRect(rect.normalized());
        if (toDevice(box)) {
            fillDevice(box, m_state.back);
        }
    }
    if (chars.isEmpty() || !m_text) {
        return;
    }
    // Lengths of one mapped unit along each axis; being lengths, they stay positive and right
    // under rotation and mirroring.
    const double unitX = QLineF(t.map(QPointF(0, 0)), t.map(QPointF(1, 0))).length();
    const double unitY = QLineF(t.map(QPointF(0, 0)), t.map(QPointF(0, 1))).length();
    if (!std::isfinite(unitX) || !std::isfinite(unitY)) {
        return;
    }
    const Font &f = m_state.font;
    QFont font;
    if (!f.face.isEmpty()) {
        font.setFamily(f.face);
    }
    switch (f.pitchFamily & 0xF0) {
    case 0x10:
        font.setStyleHint(QFont::Serif);
        break;
    case 0x30:
        font.setStyleHint(QFont::Monospace);
        break;
    default:
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // A negative height is the letters' size as it stands. A positive one is the cell, so it is
    // reduced by the font's own proportion, measured at 1000 pixels: with a cell of 1200, height
    // 24 at a scale of 1 gives 24 * 1000 / 1200 = 20. Height 0 means 12 pixels of the shown size.
    double em = f.height == 0 ? 12 * m_hairline : std::abs(f.height) * unitY;
    if (f.height > 0) {
        font.setPixelSize(1000);
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        em *= cell > 0 ? 1000 / cell : 1;
    }
    // Capped near twice the image's height, so the file cannot ask for glyphs of any size.
    em = std::min(em, 2.0 * m_image->height() + 16);
    // Written as a negation so that NaN is turned away too.
    if (!(em >= 1)) {
        return;
    }
    font.setPixelSize(std::max(1, int(std::lround(em))));
    if (f.width > 0) {
        // The stretch is a percentage of the font's own average: with 8 pixels on average and 6
        // wanted it is 75. Qt takes 1 to 4000.
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0) {
            font.setStretch(std::clamp(int(std::lround(100 * f.width * unitX / average)), 1, 4000));
        }
    }
    const QFontMetricsF metrics(font);
    // Every character's place: from the metafile's own advances when it gives them.
    std::vector<double> places;
    places.reserve(std::size_t(chars.size()) + 1);
    double x = 0;
    // The given advances count when there is at least one for each character; otherwise the font's
    // own widths are used.
    const bool advances = dx.size() >= std::size_t(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        places.push_back(x);
        x += advances ? dx[std::size_t(i)] * unitX : metrics.horizontalAdvance(chars[i]);
    }
    // Without advances the string is drawn in one piece, so its width is measured in one piece:
    // kerning can make it differ from the sum of the characters.
    if (!advances) {
        x = metrics.horizontalAdvance(chars);
    }
    const double width = std::clamp(x, -kFar, kFar);
    // Grows with the square of the size: at 16 pixels a character costs 256 / 4 + 16 = 80, and the
    // area of the line is added.
    if (!spend(qint64(chars.size()) * qint64(em * em / 4 + 16) + qint64(std::abs(width) * em))) {
        return;
    }
    double left = 0;
    // Centre is 6 and right is 2, so they share a bit and centre must be asked first. Baseline,
    // 24, and bottom, 8, below are ordered for the same reason.
    if ((m_state.align & 6) == 6) { // TA_CENTER
        left = -width / 2;
    } else if (m_state.align & 2) { // TA_RIGHT
        left = -width;
    }
    // The distance from the reference point down to the baseline. With the point at the top of the
    // text the baseline lies an ascent below it.
    double baseline = metrics.ascent(); // TA_TOP
    if ((m_state.align & 24) == 24) {   // TA_BASELINE
        baseline = 0;
    } else if (m_state.align & 8) { // TA_BOTTOM
        baseline = -metrics.descent();
    }
    // Before save, so that the restore below does not undo the clip just set; the clip to rect
    // comes after it and is meant to be undone.
    applyClip();
    m_painter.save();
    if ((options & 4) && !rect.isEmpty()) { // ETO_CLIPPED
        QPainterPath box;
        box.addRect(rect.normalized());
        if (toDevice(box)) {
            m_painter.setClipPath(box, Qt::IntersectClip);
        }
    }
    // The escapement turns the line of text counterclockwise in logical units (y going down);
    // its direction on the picture follows the mapping, so a picture whose y goes up turns it
    // the other way. The letters are never mirrored.
    const double radians = f.escapement / 10.0 * M_PI / 180;
    // Subtracting the mapped origin leaves the direction without the shift. An escapement of 900
    // is 90 degrees: (0, -1) on an upright mapping, which atan2 gives as -90, so the text runs
    // upwards.
    QPointF direction = t.map(QPointF(std::cos(radians), -std::sin(radians))) - t.map(QPointF());
    // A mapping that mirrors x would turn the line round by 180 degrees; flipping it back keeps
    // the text reading left to right.
    if (t.m11() < 0) {
        direction.rx() = -direction.x();
    }
    QTransform place = QTransform::fromTranslate(at.x(), at.y());
    place.rotate(std::atan2(direction.y(), direction.x()) * 180 / M_PI);
    m_painter.setTransform(place);
    // The background of the letters alone; when the options gave an opaque rectangle, that was
    // filled above instead.
    if (m_state.opaque && !(options & 2)) {
        m_painter.fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.height()),
                           m_state.back);
    }
    m_painter.setFont(font);
    m_painter.setPen(m_state.text);
    if (advances) {
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (chars[i].isLowSurrogate()) {
                continue;
            }
            // Both halves of a surrogate pair are drawn together at the place of the first, and
            // the second is skipped; apart they would not make a character.
            const qsizetype n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
            m_painter.drawText(QPointF(left + places[std::size_t(i)], baseline), chars.mid(i, n));
        }
    } else {
        m_painter.drawText(QPointF(left, baseline), chars);
    }
    m_painter.restore();
    m_drew = true;
    // The width is turned back into logical units before it moves the position, so the next text
    // continues after this one.
    if (updatePosition && unitX > 0) {
        m_state.position.rx() += width / unitX;
    }
}

// Decodes at most what is left of the budget and then takes off the pixels it got. With the budget
// spent, or a bitmap that cannot be read, the image is null and the blit draws nothing.
QImage Player::bitmap(const QByteArray &dib)
{
    if (dib.isEmpty() || m_bitmapBudget <= 0) {
        return QImage();
    }
    auto image = dibImage(dib, std::min(m_bitmapBudget, kMaxBitmapPixels));
    if (!image) {
        return QImage();
    }
    m_bitmapBudget -= qint64(image->width()) * image->height();
    return *image;
}

QImage Player::pattern(const QByteArray &dib)
{
    if (!m_image) {
        return QImage();
    }
    auto image = dibImage(dib, kMaxPatternPixels);
    return image ? *image : QImage();
}

// A bitmap brush; one whose bitmap cannot be read, or is kept on a device, is grey.
Brush Player::patternBrush(const QByteArray &dib)
{
    // The grey stays in the brush as its colour: when the pattern is null, currentBrush falls
    // through to it.
    Brush brush;
    brush.color = QColor(128, 128, 128);
    if (!dib.isEmpty()) {
        brush.pattern = pattern(dib);
    }
    return brush;
}

// Bytes of text in the current font's code page.
QString Player::decoded(const QByteArray &bytes)
{
    QString chars;
    // Uses the font selected at this moment, so the text has to be decoded as its record is
    // played, not earlier.
    m_decoder.decode(codePageOfFont(m_state.font),
                     std::string_view(bytes.constData(), std::size_t(bytes.size())), chars);
    return chars;
}

// The third byte of rop names the operation: 0x00CC0020 gives 0xCC, a plain copy. Operations not
// told apart below are drawn as that copy too. A blit inside an open path is left out.
void Player::blit(QRectF dest, const QByteArray &dib, double sx, double sy, double sw, double sh,
                  quint32 rop)
{
    const int op = int((rop >> 16) & 0xFF);
    QPainterPath area;
    area.addRect(dest);
    if (op == 0xF0 || op == 0x00 || op == 0xFF) { // PATCOPY, BLACKNESS, WHITENESS
        if (m_inPath || !toDevice(area)) {
            return;
        }
        const QBrush brush = op == 0xF0 ? currentBrush()
            : op == 0x00                ? QBrush(Qt::black)
                                        : QBrush(Qt::white);
        if (brush.style() != Qt::NoBrush) {
            fillDevice(area, brush);
        }
        return;
    }
    // The rest need a source; those that only touch what is drawn already are passed over.
    if (dib.isEmpty() || op == 0xAA || op == 0x55 || op == 0x5A || m_inPath) {
        return;
    }
    const QTransform t = toImage();
    // All four corners are mapped, not just a rectangle, so rotation, shear and negative sizes
    // that mirror the bitmap come through.
    const QPolygonF to = {t.map(dest.topLeft()), t.map(dest.topRight()), t.map(dest.bottomRight()),
                          t.map(dest.bottomLeft())};
    for (const QPointF &p : to) {
        if (!finitePoint(p) || std::abs(p.x()) > kFar || std::abs(p.y()) > kFar) {
            return;
        }
    }
    if (!m_image) {
        m_bounds |= to.boundingRect();
        m_drew = true;
        return;
    }
    // Decoding is paid for before it is done, at a quarter of a pixel of work each: a few bytes
    // of run-length data can make millions of pixels.
    const Record header(dib, 0, dib.size());
    const bool core = header.u32(0) == 12;
    // The sizes are widened to 64 bits before abs, as the lowest 32-bit value has no positive
    // counterpart there; their product still fits.
    const qint64 claimed = core ? qint64(header.u16(4)) * header.u16(6)
                                : std::abs(qint64(header.i32(4))) * std::abs(qint64(header.i32(8)));
    if (!spend(claimed / 4)) {
        return;
    }
    QImage source = bitmap(dib);
    if (source.isNull()) {
        return;
    }
    const QRectF from = sourceRect(dib, source, sx, sy, sw, sh) & QRectF(source.rect());
    if (from.isEmpty()) {
        return;
    }
    QTransform map;
    const QPolygonF fromQuad
        = {from.topLeft(), from.topRight(), from.bottomRight(), from.bottomLeft()};
    // Fails when the target has no area or its corners cannot be matched; nothing is drawn then.
    if (!QTransform::quadToQuad(fromQuad, to, map)) {
        return;
    }
    if (!spend(areaCost(to.boundingRect()) * 2 + qint64(source.width()) * source.height())) {
        return;
    }
    if (op == 0x88 || op == 0xEE || op == 0x66) {
        // SRCAND, SRCPAINT, SRCINVERT: the halves of a masked picture. Over the white page they
        // are meant for, white leaves the page as it is under SRCAND and black under the others.
        source = source.convertToFormat(QImage::Format_ARGB32);
        // Compared without regard to alpha. For SRCAND a white pixel turns transparent, so what
        // lies below stays; other colours are painted as they are.
        const QRgb clear = op == 0x88 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < source.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                if ((line[x] | 0xFF000000u) == clear) {
                    line[x] = 0;
                }
            }
        }
    } else if (op == 0x33) { // NOTSRCCOPY
        source.invertPixels();
    }
    applyClip();
    m_painter.save();
    // The map replaces the painter's transform and does all the placing, which is why source and
    // target below are the same rectangle. applyClip stands before save for the same reason as in
    // text.
    m_painter.setTransform(map);
    m_painter.drawImage(from, source, from);
    m_painter.restore();
    m_drew = true;
}

void Player::save()
{
    // Past the limit the state is not kept, so later restores count the kept ones alone.
    if (m_saved.size() < kMaxSavedStates) {
        m_saved.push_back(m_state);
    }
}

// which < 0: that many states back; which > 0: the state saved as that number.
void Player::restore(int which)
{
    // With three states saved, -1 is index 2, the latest, and 1 is index 0, the first. Numbers
    // outside the stack change nothing.
    const qint64 depth = qint64(m_saved.size());
    const qint64 index = which < 0 ? depth + which : qint64(which) - 1;
    if (index < 0 || index >= depth) {
        return;
    }
    m_state = m_saved[std::size_t(index)];
    // The restored state goes too, along with those saved after it. The painter still has the old
    // clip, so it must be marked for setting.
    m_saved.resize(std::size_t(index));
    m_clipDirty = true;
}

// The object is copied into the state, so deleting or replacing it in the table later does not
// change what is selected. Placeholders match no branch and leave the state alone.
void Player::select(const Object &object)
{
    if (const auto *pen = std::get_if<Pen>(&object)) {
        m_state.pen = *pen;
    } else if (const auto *brush = std::get_if<Brush>(&object)) {
        m_state.brush = *brush;
    } else if (const auto *font = std::get_if<Font>(&object)) {
        m_state.font = *font;
    }
}

// ---- Windows metafiles ----------------------------------------------------------------------

void Player::playWmf(const QByteArray &data, qsizetype pos, int objects, QPointF windowOrg,
                     QSizeF windowExt, QSizeF imageSize)
{
    // The window given by the caller is mapped on the whole image, with the viewport starting at
    // 0, 0. pos is the first record after the header.
    m_emf = false;
    m_state.windowOrg = windowOrg;
    m_state.windowExt = windowExt;
    m_state.viewportExt = imageSize;
    // A new object takes the lowest free place of the table.
    std::vector<std::optional<Object>> table(std::size_t(std::max(objects, 0)));
    // An ordered set, so its first element is the lowest free place. The order counts because
    // later records name objects by that number alone.
    std::set<std::size_t> free;
    for (std::size_t i = 0; i < table.size(); ++i) {
        free.insert(i);
    }
    // When all places are taken the table grows past the header's count, up to the 65536 that a
    // 16-bit index can name.
    auto create = [&table, &free](Object object) {
        if (!free.empty()) {
            table[*free.begin()] = std::move(object);
            free.erase(free.begin());
        } else if (table.size() < 65536) {
            table.emplace_back(std::move(object));
        }
    };
    // Rectangles and points are written last field first.
    auto box = [](const Record &r, qint64 at) {
        return QRectF(QPointF(r.i16(at + 6), r.i16(at + 4)), QPointF(r.i16(at + 2), r.i16(at)));
    };
    while (pos + 6 <= data.size() && !stopped()) {
        const Record head(data, pos, data.size() - pos);
        const qint64 words = head.u32(0);
        const quint16 function = head.u16(4);
        // The size counts 16-bit words and includes the 6 bytes of size and function, so at least
        // 3; less would let the loop stand still or step into the record itself. Function 0 is the
        // end record.
        if (function == 0 || words < 3 || words * 2 > data.size() - pos) {
            break;
        }
        // Bounded to the record, so a field missing from a short one reads as 0 and not as part of
        // the next. pos moves on before the switch, so leaving a case early skips exactly this
        // record.
        const Record r(data, pos, qsizetype(words * 2));
        pos += qsizetype(words * 2);
        if (!spend(8)) {
            break;
        }
        // The bitmap blits have a form without a bitmap, known by its length: for 0x0940 that is 9
        // + 3 = 12 words. Its target fields lie 2 bytes further on, hence the two sets of offsets
        // below.
        const bool noBitmap = words == (function >> 8) + 3;
        switch (function) {
        // Kept in the state, though toImage fits a WMF into the image in any mode.
        case 0x0103: // META_SETMAPMODE
            m_state.mapMode = r.u16(6);
            break;
        case 0x020B:           // META_SETWINDOWORG
            if (r.has(6, 4)) { // too short for both fields: passed over, as by the window's scan
                m_state.windowOrg = QPointF(r.i16(8), r.i16(6));
            }
            break;
        case 0x020C: // META_SETWINDOWEXT
            // The y field comes first in the record, so the width is at 8 and the height at 6.
            setExtent(m_state.windowExt, r.i16(8), r.i16(6));
            break;
        case 0x020F: // META_OFFSETWINDOWORG
            m_state.windowOrg += QPointF(r.i16(8), r.i16(6));
            break;
        case 0x0410: // META_SCALEWINDOWEXT
            scaleExtent(m_state.windowExt, r.i16(12), r.i16(10), r.i16(8), r.i16(6));
            break;
        // The viewport records speak of the device the metafile was made on; the picture's
        // rectangle is the viewport here, so they are passed over.
        case 0x0201: // META_SETBKCOLOR
            m_state.back = r.color(6);
            break;
        case 0x0209: // META_SETTEXTCOLOR
            m_state.text = r.color(6);
            break;
        case 0x0102: // META_SETBKMODE
            m_state.opaque = r.u16(6) == 2;
            break;
        case 0x0106: // META_SETPOLYFILLMODE
            m_state.fill = r.u16(6) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 0x0104: // META_SETROP2
            m_state.rop2 = r.u16(6);
            break;
        case 0x012E: // META_SETTEXTALIGN
            m_state.align = r.u16(6);
            break;
        case 0x001E: // META_SAVEDC
            save();
            break;
        case 0x0127: // META_RESTOREDC
            restore(r.i16(6));
            break;
        case 0x0416: // META_INTERSECTCLIPRECT
        case 0x0415: // META_EXCLUDECLIPRECT
            clipRect(box(r, 6), function == 0x0415);
            break;
        case 0x012C: // META_SELECTCLIPREGION
            unclip();
            break;
        case 0x0214: // META_MOVETO
            m_state.position = QPointF(r.i16(8), r.i16(6));
            break;
        case 0x0213: // META_LINETO
            lineTo(QPointF(r.i16(8), r.i16(6)));
            break;
        case 0x0325:   // META_POLYLINE
        case 0x0324: { // META_POLYGON
            const auto list = readPoints(r, 8, r.u16(6), 2);
            if (function == 0x0325) {
                polyline(list, false, false);
            } else {
                polygons({list}, true);
            }
            break;
        }
        case 0x0538: { // META_POLYPOLYGON
            const qint64 count = r.u16(6);
            if (!r.has(8, count * 2)) {
                break;
            }
            std::vector<std::vector<QPointF>> list;
            qint64 at = 8 + count * 2;
            for (qint64 i = 0; i < count; ++i) {
                const qint64 n = r.u16(8 + 2 * i);
                // The first outline that does not fit ends the list; those read before it are
                // still drawn.
                if (!r.has(at, n * 4)) {
                    break;
                }
                list.push_back(readPoints(r, at, n, 2));
                at += n * 4;
            }
            polygons(list, true);
            break;
        }
        case 0x041B: // META_RECTANGLE
        case 0x0418: // META_ELLIPSE
            rectangle(box(r, 6), function == 0x0418);
            break;
        case 0x061C: // META_ROUNDRECT
            roundRect(box(r, 10), r.i16(8), r.i16(6));
            break;
        case 0x0817: // META_ARC
        case 0x081A: // META_PIE
        case 0x0830: // META_CHORD
            // Last field first again: the end point lies at 6, the start at 10 and the box at 14.
            arc(box(r, 14), QPointF(r.i16(12), r.i16(10)), QPointF(r.i16(8), r.i16(6)),
                function == 0x0817       ? 0
                    : function == 0x081A ? 1
                                         : 2);
            break;
        case 0x041F: // META_SETPIXEL
            pixel(QPointF(r.i16(12), r.i16(10)), r.color(6));
            break;
        case 0x0521: { // META_TEXTOUT
            const qint64 count = r.u16(6);
            // The string is padded to an even length: 5 bytes take 6, so y is at 14 and x at 16.
            const qint64 after = 8 + ((count + 1) & ~qint64(1));
            text(QPointF(r.i16(after + 2), r.i16(after)), decoded(r.bytes(8, count)), {}, 0,
                 QRectF());
            break;
        }
        case 0x0A32: { // META_EXTTEXTOUT
            const QPointF at(r.i16(8), r.i16(6));
            const qint64 count = r.u16(10);
            const quint16 options = r.u16(12);
            qint64 stringAt = 14;
            QRectF rect;
            // The rectangle is there only when one of these options is set, and then moves the
            // string from 14 to 22. Unlike those that box reads, it is written left, top, right,
            // bottom.
            if (options & 6) { // ETO_OPAQUE, ETO_CLIPPED
                rect = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
                stringAt = 22;
            }
            const QString chars = decoded(r.bytes(stringAt, count));
            std::vector<double> dx;
            const qint64 dxAt = stringAt + ((count + 1) & ~qint64(1));
            // The advances are of the bytes; they stand for characters in single-byte text.
            if (chars.size() == count) {
                dx = readAdvances(r, dxAt, count, 2, 2);
            }
            text(at, chars, dx, options, rect);
            break;
        }
        case 0x02FA: // META_CREATEPENINDIRECT
            // The width is stored as a point; its x at 8 is used and the y at 10 skipped, which
            // puts the colour at 12.
            create(makePen(r.u16(6), r.i16(8), r.color(12), false));
            break;
        case 0x02FC: // META_CREATEBRUSHINDIRECT
            create(makeBrush(r.u16(6), r.color(8), r.u16(12)));
            break;
        case 0x02FB: // META_CREATEFONTINDIRECT
            create(readFont(r, 6, 2, false));
            break;
        case 0x0142: // META_DIBCREATEPATTERNBRUSH
            create(patternBrush(r.bytes(10, r.size() - 10)));
            break;
        case 0x01F9: // META_CREATEPATTERNBRUSH: a device bitmap
            create(patternBrush(QByteArray()));
            break;
        // Not drawn, but each must take its place in the table, or all later objects would get the
        // wrong numbers.
        case 0x00F7: // META_CREATEPALETTE
        case 0x06FF: // META_CREATEREGION
            create(Placeholder{});
            break;
        case 0x012D: { // META_SELECTOBJECT
            const quint16 index = r.u16(6);
            if (index < table.size() && table[index]) {
                select(*table[index]);
            }
            break;
        }
        case 0x01F0: { // META_DELETEOBJECT
            const quint16 index = r.u16(6);
            // An empty place is left alone; a deleted one returns to the free set, so the next
            // object created may take its number.
            if (index < table.size() && table[index]) {
                table[index].reset();
                free.insert(index);
            }
            break;
        }
        case 0x0940: // META_DIBBITBLT
            if (noBitmap) {
                blit(QRectF(r.i16(22), r.i16(20), r.i16(18), r.i16(16)), QByteArray(), 0, 0, 0, 0,
                     r.u32(6));
            } else {
                blit(QRectF(r.i16(20), r.i16(18), r.i16(16), r.i16(14)), r.bytes(22, r.size() - 22),
                     r.i16(12), r.i16(10), r.i16(16), r.i16(14), r.u32(6));
            }
            break;
        case 0x0B41: // META_DIBSTRETCHBLT
            if (noBitmap) {
                blit(QRectF(r.i16(26), r.i16(24), r.i16(22), r.i16(20)), QByteArray(), 0, 0, 0, 0,
                     r.u32(6));
            } else {
                blit(QRectF(r.i16(24), r.i16(22), r.i16(20), r.i16(18)), r.bytes(26, r.size() - 26),
                     r.i16(16), r.i16(14), r.i16(12), r.i16(10), r.u32(6));
            }
            break;
        case 0x0F43: // META_STRETCHDIB
            blit(QRectF(r.i16(26), r.i16(24), r.i16(22), r.i16(20)), r.bytes(28, r.size() - 28),
                 r.i16(18), r.i16(16), r.i16(14), r.i16(12), r.u32(6));
            break;
        case 0x0D33: // META_SETDIBTODEV
            // This record names no raster operation, so the plain copy is passed. The source is as
            // large as the target.
            blit(QRectF(r.i16(22), r.i16(20), r.i16(18), r.i16(16)), r.bytes(24, r.size() - 24),
                 r.i16(14), r.i16(12), r.i16(18), r.i16(16), 0x00CC0020);
            break;
        case 0x061D: // META_PATBLT
            blit(QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10)), QByteArray(), 0, 0, 0, 0,
                 r.u32(6));
            break;
        default:
            break;
        }
    }
}

// ---- Enhanced metafiles ---------------------------------------------------------------------

void Player::playEmf(const QByteArray &data, QSizeF devicePerMillimetre)
{
    // The records differ from WMF in having sizes in bytes and object numbers of their own; the
    // drawing methods are the same.
    m_emf = true;
    m_devicePerMillimetre = devicePerMillimetre;
    // Objects are numbered from 1 to below the header's count of handles.
    const quint32 handles = Record(data, 0, data.size()).u16(56);
    // The create records say which number they fill, so no free list is needed, and a number used
    // again replaces the old object.
    std::map<quint32, Object> table;
    auto create = [&table, handles](quint32 index, Object object) {
        // 0 is not a number for created objects, and the header's count bounds how large the table
        // can get.
        if (index > 0 && index < handles) {
            table[index] = std::move(object);
        }
    };
    auto rect = [](const Record &r, qint64 at) {
        return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
    };
    auto point = [](const Record &r, qint64 at) {
        return QPointF(r.i32(at), r.i32(at + 4));
    };
    // The six numbers lie in the order of Qt's own constructor: the four of the matrix by rows,
    // then the shift.
    auto transform = [](const Record &r, qint64 at) {
        return QTransform(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16),
                          r.f32(at + 20));
    };
    // Bitmaps of the blit and brush records: the header and the bits are kept apart.
    auto dib = [](const Record &r, qint64 offBmi, qint64 cbBmi, qint64 offBits, qint64 cbBits) {
        if (cbBmi <= 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits)) {
            return QByteArray();
        }
        return r.bytes(offBmi, cbBmi) + r.bytes(offBits, cbBits);
    };
    // Objects of the system, which are named by number and need no creating: 0 to 4 are brushes
    // from white to black, 5 no brush, 6 and 7 a white and a black pen, 8 no pen. The fonts from
    // 10 to 17 all give the default one.
    auto stock = [this](quint32 index) {
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            static const int greys[] = {255, 192, 128, 64, 0};
            Brush brush;
            brush.color = QColor(greys[index], greys[index], greys[index]);
            m_state.brush = brush;
            break;
        }
        case 5:
            m_state.brush.none = true;
            m_state.brush.pattern = QImage();
            break;
        case 6:
        case 7:
            m_state.pen = Pen();
            m_state.pen.color = index == 6 ? Qt::white : Qt::black;
            break;
        case 8:
            m_state.pen.none = true;
            break;
        default:
            if (index >= 10 && index <= 17) {
                m_state.font = Font();
            }
            break;
        }
    };
    qsizetype pos = 0;
    while (pos + 8 <= data.size() && !stopped()) {
        const Record head(data, pos, data.size() - pos);
        const quint32 type = head.u32(0);
        const qint64 size = head.u32(4);
        // At least the 8 bytes of type and size, so each round moves on, and not past the end of
        // the data.
        if (size < 8 || size % 4 != 0 || size > data.size() - pos) {
            break;
        }
        const Record r(data, pos, qsizetype(size));
        pos += qsizetype(size);
        if (!spend(8)) {
            break;
        }
        switch (type) {
        case 14: // EMR_EOF
            return;
        case 2:    // EMR_POLYBEZIER
        case 85:   // EMR_POLYBEZIER16
        case 3:    // EMR_POLYGON
        case 86:   // EMR_POLYGON16
        case 4:    // EMR_POLYLINE
        case 87:   // EMR_POLYLINE16
        case 5:    // EMR_POLYBEZIERTO
        case 88:   // EMR_POLYBEZIERTO16
        case 6:    // EMR_POLYLINETO
        case 89: { // EMR_POLYLINETO16
            const bool small = type >= 85;
            // The 16-bit records follow the order of the 32-bit ones, so 86 - 83 = 3 is a polygon
            // as well. Just the width of the coordinates differs.
            const quint32 kind = small ? type - 83 : type;
            const auto list = readPoints(r, 28, r.u32(24), small ? 2 : 4);
            if (kind == 3) {
                polygons({list}, true);
            } else {
                polyline(list, kind == 5 || kind == 6, kind == 2 || kind == 5);
            }
            break;
        }
        case 7:    // EMR_POLYPOLYLINE
        case 90:   // EMR_POLYPOLYLINE16
        case 8:    // EMR_POLYPOLYGON
        case 91: { // EMR_POLYPOLYGON16
            const bool small = type >= 90;
            const qint64 count = r.u32(24);
            // All the counts lie before the first point, so they have to fit before the place of
            // the points is known.
            if (!r.has(32, count * 4)) {
                break;
            }
            std::vector<std::vector<QPointF>> list;
            qint64 at = 32 + count * 4;
            for (qint64 i = 0; i < count; ++i) {
                const qint64 n = r.u32(32 + 4 * i);
                auto part = readPoints(r, at, n, small ? 2 : 4);
                // Stops at an outline that has no points or does not fit; the ones before it are
                // still drawn.
                if (part.empty()) {
                    break;
                }
                at += n * (small ? 4 : 8);
                list.push_back(std::move(part));
            }
            if (type == 7 || type == 90) {
                // Lines are drawn one by one, as each stands alone; polygons go together for the
                // sake of the fill rule.
                for (const auto &line : list) {
                    polyline(line, false, false);
                }
            } else {
                polygons(list, true);
            }
            break;
        }
        case 9: // EMR_SETWINDOWEXTEX
            setExtent(m_state.windowExt, r.i32(8), r.i32(12));
            break;
        case 10: // EMR_SETWINDOWORGEX
            m_state.windowOrg = point(r, 8);
            break;
        case 11: // EMR_SETVIEWPORTEXTEX
            setExtent(m_state.viewportExt, r.i32(8), r.i32(12));
            break;
        case 12: // EMR_SETVIEWPORTORGEX
            m_state.viewportOrg = point(r, 8);
            break;
        case 31: // EMR_SCALEVIEWPORTEXTEX
        case 32: // EMR_SCALEWINDOWEXTEX
            scaleExtent(type == 31 ? m_state.viewportExt : m_state.windowExt, r.i32(8), r.i32(12),
                        r.i32(16), r.i32(20));
            break;
        case 17: // EMR_SETMAPMODE
            m_state.mapMode = int(r.u32(8));
            break;
        case 18: // EMR_SETBKMODE
            m_state.opaque = r.u32(8) == 2;
            break;
        case 19: // EMR_SETPOLYFILLMODE
            m_state.fill = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case 20: // EMR_SETROP2
            m_state.rop2 = int(r.u32(8));
            break;
        case 22: // EMR_SETTEXTALIGN
            m_state.align = r.u32(8);
            break;
        case 24: // EMR_SETTEXTCOLOR
            m_state.text = r.color(8);
            break;
        case 25: // EMR_SETBKCOLOR
            m_state.back = r.color(8);
            break;
        case 27: // EMR_MOVETOEX
            m_state.position = point(r, 8);
            // Inside a path a move starts a new figure; without it the next line would go on from
            // the end of the last one.
            if (m_inPath) {
                const QPointF p = toImage().map(m_state.position);
                if (finitePoint(p)) {
                    m_path.moveTo(clamped(p));
                }
            }
            break;
        case 54: // EMR_LINETO
            lineTo(point(r, 8));
            break;
        case 29: // EMR_EXCLUDECLIPRECT
        case 30: // EMR_INTERSECTCLIPRECT
            clipRect(rect(r, 8), type == 29);
            break;
        case 75: // EMR_EXTSELECTCLIPRGN: only "back to the whole picture" is read
            // Mode 5 replaces the clip, and no region data means there is none to replace it with.
            // Other forms leave the clip as it was.
            if (r.u32(12) == 5 && r.u32(8) == 0) {
                unclip();
            }
            break;
        case 33: // EMR_SAVEDC
            save();
            break;
        case 34: // EMR_RESTOREDC
            restore(r.i32(8));
            break;
        case 35: // EMR_SETWORLDTRANSFORM
            m_state.world = transform(r, 8);
            break;
        case 36: { // EMR_MODIFYWORLDTRANSFORM
            const QTransform x = transform(r, 8);
            switch (r.u32(32)) {
            case 1: // MWT_IDENTITY
                m_state.world = QTransform();
                break;
            // The left factor works first: here x applies to the coordinates before the world
            // transform so far, in the next case after it.
            case 2: // MWT_LEFTMULTIPLY
                m_state.world = x * m_state.world;
                break;
            case 3: // MWT_RIGHTMULTIPLY
                m_state.world = m_state.world * x;
                break;
            case 4: // MWT_SET
                m_state.world = x;
                break;
            default:
                break;
            }
            break;
        }
        case 37: { // EMR_SELECTOBJECT
            const quint32 index = r.u32(8);
            // The top bit marks a stock object; the rest of the number is then its index and not a
            // place in the table.
            if (index & 0x80000000u) {
                stock(index & 0x7FFFFFFFu);
            } else if (auto found = table.find(index); found != table.end()) {
                select(found->second);
            }
            break;
        }
        case 40: // EMR_DELETEOBJECT
            table.erase(r.u32(8));
            break;
        case 38: // EMR_CREATEPEN
            create(r.u32(8), makePen(r.u32(12), r.i32(16), r.color(24), false));
            break;
        case 95: { // EMR_EXTCREATEPEN
            // The pen's brush lies between width and colour: its style is at 36, and a style of
            // none makes the pen draw nothing.
            Pen pen = makePen(r.u32(28), r.u32(32), r.color(40), true);
            if (r.u32(36) == 1) { // BS_NULL
                pen.none = true;
            }
            create(r.u32(8), pen);
            break;
        }
        case 39: // EMR_CREATEBRUSHINDIRECT
            create(r.u32(8), makeBrush(r.u32(12), r.color(16), r.u32(20)));
            break;
        case 93: // EMR_CREATEMONOBRUSH
        case 94: // EMR_CREATEDIBPATTERNBRUSHPT
            create(r.u32(8), patternBrush(dib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28))));
            break;
        case 49:  // EMR_CREATEPALETTE
        case 99:  // EMR_CREATECOLORSPACE
        case 122: // EMR_CREATECOLORSPACEW
            create(r.u32(8), Placeholder{});
            break;
        case 82: // EMR_EXTCREATEFONTINDIRECTW
            create(r.u32(8), readFont(r, 12, 4, true));
            break;
        case 42: // EMR_ELLIPSE
        case 43: // EMR_RECTANGLE
            rectangle(rect(r, 8), type == 42);
            break;
        case 44: // EMR_ROUNDRECT
            roundRect(rect(r, 8), r.i32(24), r.i32(28));
            break;
        case 45: // EMR_ARC
        case 46: // EMR_CHORD
        case 47: // EMR_PIE
            arc(rect(r, 8), point(r, 24), point(r, 32), type == 45 ? 0 : type == 47 ? 1 : 2);
            break;
        case 15: // EMR_SETPIXELV
            pixel(point(r, 8), r.color(16));
            break;
        case 59: // EMR_BEGINPATH
            m_inPath = true;
            m_path = QPainterPath();
            break;
        // The collected path stays, since the records that fill, stroke or clip with it come after
        // this one.
        case 60: // EMR_ENDPATH
            m_inPath = false;
            break;
        case 61: // EMR_CLOSEFIGURE
            if (m_inPath) {
                m_path.closeSubpath();
            }
            break;
        case 68: // EMR_ABORTPATH
            m_inPath = false;
            m_path = QPainterPath();
            break;
        case 62:   // EMR_FILLPATH
        case 63:   // EMR_STROKEANDFILLPATH
        case 64: { // EMR_STROKEPATH
            // Cleared before strokeDevice, which would otherwise add the path to m_path again
            // instead of painting it. The points are in image pixels already, so shape is passed
            // by. 62 just fills, 64 just strokes, 63 does both.
            m_inPath = false;
            QPainterPath path = m_path;
            m_path = QPainterPath();
            path.setFillRule(m_state.fill);
            strokeDevice(path, type != 64, type != 62);
            break;
        }
        case 67: // EMR_SELECTCLIPPATH
            clipPath(int(r.u32(8)));
            break;
        case 83:   // EMR_EXTTEXTOUTA
        case 84: { // EMR_EXTTEXTOUTW
            const qint64 count = r.u32(44);
            const qint64 offString = r.u32(48);
            const quint32 options = r.u32(52);
            const qint64 offDx = r.u32(72);
            QString chars;
            if (type == 84) {
                // Checked before the loop, so a false count neither reserves memory nor adds a
                // long run of zero characters.
                if (!r.has(offString, count * 2)) {
                    break;
                }
                chars.reserve(qsizetype(count));
                for (qint64 i = 0; i < count; ++i) {
                    chars += QChar(r.u16(offString + 2 * i));
                }
            } else {
                const QByteArray bytes = r.bytes(offString, count);
                if (bytes.size() != count) {
                    break;
                }
                chars = decoded(bytes);
            }
            const qint64 step = (options & 0x2000) ? 8 : 4; // ETO_PDY: x and y advances
            std::vector<double> dx;
            // There is one advance for each unit of the string, so they are used when it decoded
            // to as many characters.
            if (chars.size() == count && offDx > 0) {
                dx = readAdvances(r, offDx, count, step, 4);
            }
            // Text within a path is left out: its letters are not added to the path.
            if (!m_inPath) {
                text(point(r, 36), chars, dx, options, rect(r, 56));
            }
            break;
        }
        case 76:    // EMR_BITBLT
        case 77:    // EMR_STRETCHBLT
        case 114: { // EMR_ALPHABLEND
            const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            // With no bitmap given this is empty, and blit still carries out the operations that
            // need none.
            const QByteArray bits = dib(r, r.u32(84), r.u32(88), r.u32(92), r.u32(96));
            const bool stretched = type != 76;
            // A plain BITBLT has no source size of its own, so the target's is used. ALPHABLEND
            // holds its blending at 40 rather than a raster operation, hence the fixed copy.
            blit(dest, bits, r.i32(44), r.i32(48), stretched ? r.i32(100) : dest.width(),
                 stretched ? r.i32(104) : dest.height(), type == 114 ? 0x00CC0020 : r.u32(40));
            break;
        }
        case 80: { // EMR_SETDIBITSTODEVICE
            const QRectF dest(r.i32(24), r.i32(28), r.i32(40), r.i32(44));
            blit(dest, dib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60)), r.i32(32), r.i32(36),
                 r.i32(40), r.i32(44), 0x00CC0020);
            break;
        }
        case 81: { // EMR_STRETCHDIBITS
            const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
            blit(dest, dib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60)), r.i32(32), r.i32(36),
                 r.i32(40), r.i32(44), r.u32(68));
            break;
        }
        default:
            break;
        }
    }
}

// Both sides shrink by the root of the excess: 4000 by 4000 with room for 4 million pixels scales
// by 0.5 to 2000 by 2000. A long, thin picture can still be too long for kMaxSide and is scaled
// again. Rounding goes down, but a side keeps at least one pixel.
QSize imageSizeFor(QSizeF natural, qint64 maxPixels)
{
    double width = natural.width();
    double height = natural.height();
    const double cap = double(std::min(maxPixels, kMaxImagePixels));
    if (width * height > cap) {
        const double s = std::sqrt(cap / (width * height));
        width *= s;
        height *= s;
    }
    const double side = std::max(width, height);
    if (side > kMaxSide) {
        width *= kMaxSide / side;
        height *= kMaxSide / side;
    }
    return QSize(std::max(1, int(width)), std::max(1, int(height)));
}

// The transparent image a picture shown at shown is drawn into; a null one when it cannot be had.
QImage blankImage(QSizeF shown, qint64 maxPixels)
{
    QImage image(imageSizeFor(shown, maxPixels), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever was in memory, so it must be cleared before the first drawing.
    // It is null when the memory could not be had.
    if (!image.isNull()) {
        image.fill(Qt::transparent);
    }
    return image;
}

// A side the document does not give comes from the other one and the picture's proportions.
QSizeF completed(QSizeF natural, QSizeF own)
{
    // With a natural size of 200 by 0 and an own one of 400 by 100 the height becomes 200 * 100 /
    // 400 = 50. An unusable own size counts as a square of 96, and the result is held between 1
    // and 20000.
    auto valid = [](double v) {
        return std::isfinite(v) && v > 0;
    };
    if (!valid(own.width()) || !valid(own.height())) {
        own = QSizeF(96, 96);
    }
    double w = natural.width();
    double h = natural.height();
    if (!valid(w) && !valid(h)) {
        w = own.width();
        h = own.height();
    } else if (!valid(w)) {
        w = h * own.width() / own.height();
    } else if (!valid(h)) {
        h = w * own.height() / own.width();
    }
    return QSizeF(std::clamp(w, 1.0, 20000.0), std::clamp(h, 1.0, 20000.0));
}

// Finds the rectangle of logical units that makes up the picture, from the placeable header, else
// from the window records, else by playing it once to measure, and then plays it into an image of
// the shown size.
std::optional<DrawnMetafile> drawWmf(const QByteArray &data, QSizeF natural, qint64 maxPixels)
{
    const Record file(data, 0, data.size());
    qsizetype pos = 0;
    QRectF frame;
    QSizeF own;
    if (file.u32(0) == 0x9AC6CDD7u) { // the placeable header: bounds and units per inch
        frame = QRectF(QPointF(file.i16(6), file.i16(8)), QPointF(file.i16(10), file.i16(12)));
        // 2880 units at 1440 to the inch are 2 inches, 192 pixels at 96 to the inch. A count of 0
        // would divide by zero and is read as 1440.
        const double inch = file.u16(14) != 0 ? file.u16(14) : 1440;
        own = QSizeF(std::abs(frame.width()) / inch * 96, std::abs(frame.height()) / inch * 96);
        pos = 22;
    }
    const Record header(data, pos, data.size() - pos);
    // The header's own size, 9 words, and its type 1 or 2. The records begin after those 18 bytes.
    if (header.u16(2) != 9 || (header.u16(0) != 1 && header.u16(0) != 2)) {
        return std::nullopt;
    }
    const int objects = header.u16(10);
    pos += 18;
    if (frame.width() == 0 || frame.height() == 0) {
        // The window the metafile sets first is its picture.
        std::optional<QPointF> org;
        std::optional<QSizeF> ext;
        // Walks the records without playing them until both the origin and the extent are found,
        // with the same limits on size as playWmf.
        for (qsizetype at = pos; at + 6 <= data.size() && !(org && ext);) {
            const Record head(data, at, 6);
            const qint64 words = head.u32(0);
            if (head.u16(4) == 0 || words < 3 || words * 2 > data.size() - at) {
                break;
            }
            // The record alone: a record too short for its fields is passed over, not read on
            // into the next one.
            const Record r(data, at, qsizetype(words * 2));
            if (r.u16(4) == 0x020B && !org && r.has(6, 4)) {
                org = QPointF(r.i16(8), r.i16(6));
            } else if (r.u16(4) == 0x020C && !ext && r.i16(6) != 0 && r.i16(8) != 0) {
                ext = QSizeF(r.i16(8), r.i16(6));
            }
            at += qsizetype(words * 2);
        }
        if (ext) {
            // A window whose origin is not set starts at 0, 0.
            frame = QRectF(org.value_or(QPointF()), *ext);
        } else {
            // A window and a viewport of 1 by 1 leave coordinates unscaled, so the bounds come out
            // in logical units. This costs a full run, hence it is the last choice.
            Player measure(nullptr, QTransform(), 1);
            measure.playWmf(data, pos, objects, QPointF(), QSizeF(1, 1), QSizeF(1, 1));
            frame = measure.measured();
        }
        // Without the placeable header the units are unknown: large windows are taken as
        // twips, as the office suites write them, small ones as pixels.
        const double units = std::max(std::abs(frame.width()), std::abs(frame.height()));
        const double perPixel = units > 2000 ? 15 : 1;
        own = QSizeF(std::abs(frame.width()) / perPixel, std::abs(frame.height()) / perPixel);
    }
    // Negative sides are accepted: passed on as the window extent, they turn the axis round. Zero
    // would leave nothing to scale by.
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()) || frame.width() == 0
        || frame.height() == 0) {
        return std::nullopt;
    }
    const QSizeF shown = completed(natural, own);
    QImage image = blankImage(shown, maxPixels);
    if (image.isNull()) {
        return std::nullopt;
    }
    // No device transform is needed, since the viewport set in playWmf is the image itself.
    Player player(&image, QTransform(), image.width() / shown.width());
    player.playWmf(data, pos, objects, frame.topLeft(), frame.size(), QSizeF(image.size()));
    // An image on which nothing was painted would be an invisible picture; the caller hears that
    // there is none.
    if (!player.drew()) {
        return std::nullopt;
    }
    return DrawnMetafile{image, shown};
}

std::optional<DrawnMetafile> drawEmf(const QByteArray &data, QSizeF natural, qint64 maxPixels)
{
    const Record header(data, 0, data.size());
    // The bounds include their last pixel, hence the 1 added to the right and bottom.
    const QRectF bounds(QPointF(header.i32(8), header.i32(12)),
                        QPointF(header.i32(16) + 1.0, header.i32(20) + 1.0));
    const QRectF frame(QPointF(header.i32(24), header.i32(28)),
                       QPointF(header.i32(32), header.i32(36))); // hundredths of a millimetre
    QSizeF perMillimetre(96 / 25.4, 96 / 25.4);
    // Pixels by millimetres of the device the metafile was made on: 1920 over 480 mm is 4 to the
    // millimetre. With a missing or non-positive field the 96 to the inch above stands.
    if (header.i32(72) > 0 && header.i32(76) > 0 && header.i32(80) > 0 && header.i32(84) > 0) {
        perMillimetre = QSizeF(double(header.i32(72)) / header.i32(80),
                               double(header.i32(76)) / header.i32(84));
    }
    // The picture is its frame on the reference device; the bounds of the drawing otherwise.
    QRectF device(
        frame.left() / 100 * perMillimetre.width(), frame.top() / 100 * perMillimetre.height(),
        frame.width() / 100 * perMillimetre.width(), frame.height() / 100 * perMillimetre.height());
    // A frame 5000 wide is 50 mm: about 189 pixels at 96 to the inch for the shown size, but 200
    // on a device with 4 to the millimetre.
    QSizeF own(frame.width() / 2540 * 96, frame.height() / 2540 * 96);
    // Negated comparisons also catch NaN. Here both the area and the shown size come from the
    // bounds, so they keep matching each other.
    if (!(device.width() > 0) || !(device.height() > 0)) {
        device = bounds;
        own = QSizeF(bounds.width() / perMillimetre.width() / 25.4 * 96,
                     bounds.height() / perMillimetre.height() / 25.4 * 96);
    }
    if (!(device.width() > 0) || !(device.height() > 0) || !std::isfinite(device.width())
        || !std::isfinite(device.height())) {
        return std::nullopt;
    }
    const QSizeF shown = completed(natural, own);
    QImage image = blankImage(shown, maxPixels);
    if (image.isNull()) {
        return std::nullopt;
    }
    // Moves the corner of the picture to 0, 0 and stretches it over the image. It is the last step
    // in toImage, after the metafile's own mappings.
    const QTransform toImage = QTransform::fromTranslate(-device.left(), -device.top())
        * QTransform::fromScale(image.width() / device.width(), image.height() / device.height());
    Player player(&image, toImage, image.width() / shown.width());
    player.playEmf(data, perMillimetre);
    if (!player.drew()) {
        return std::nullopt;
    }
    return DrawnMetafile{image, shown};
}

} // namespace

// Looks at the first bytes alone; drawWmf still checks the inner header behind a placeable one.
// Data too short reads as zeros and is refused.
bool isWindowsMetafile(const QByteArray &data)
{
    const Record r(data, 0, data.size());
    if (r.u32(0) == 0x9AC6CDD7u) {
        return true;
    }
    return (r.u16(0) == 1 || r.u16(0) == 2) && r.u16(2) == 9;
}

// The first record must be the header, type 1, and carry its signature at 40.
bool isEnhancedMetafile(const QByteArray &data)
{
    const Record r(data, 0, data.size());
    return r.u32(0) == 1 && r.u32(40) == 0x464D4520u; // " EMF"
}

// The returned image may have fewer pixels than the size it is to be shown at, which comes back
// beside it. Data of neither format, a picture without an area and one that draws nothing all give
// nullopt.
std::optional<DrawnMetafile> drawMetafile(const QByteArray &data, QSizeF natural, qint64 maxPixels)
{
    if (maxPixels <= 0) {
        return std::nullopt;
    }
    if (isEnhancedMetafile(data)) {
        return drawEmf(data, natural, maxPixels);
    }
    if (isWindowsMetafile(data)) {
        return drawWmf(data, natural, maxPixels);
    }
    return std::nullopt;
}

} // namespace rtf::detail
