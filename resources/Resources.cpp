#include "resources/Resources.h"

#include <QImageReader>
#include <QRect>

namespace resources {

namespace {

const QString backgroundFile = QStringLiteral(":/pictures/background.jpg");

// The rectangle of a picture that a widget of `size` shows when it centres the picture on
// itself (the offset of the picture is (size - whole) / 2, rounded towards zero).
QRect centredPart(QSize whole, QSize size)
{
    const QPoint topLeft(-((size.width() - whole.width()) / 2),
                         -((size.height() - whole.height()) / 2));
    return QRect(topLeft, size).intersected(QRect(QPoint(0, 0), whole));
}

} // namespace

QSize backgroundSize()
{
    static const QSize size = QImageReader(backgroundFile).size();
    return size;
}

const PicturePart &backgroundMiddle(QSize size)
{
    static PicturePart part;
    const QRect wanted = centredPart(backgroundSize(), size);
    if (!QRect(part.offset, part.image.size()).contains(wanted)) {
        // Only the rows and columns asked for are decoded: the JPEG reader skips the rest.
        QImageReader reader(backgroundFile);
        reader.setClipRect(wanted.united(QRect(part.offset, part.image.size())));
        part.offset = reader.clipRect().topLeft();
        part.image = reader.read();
    }
    return part;
}

QImage wholeBackground()
{
    return QImage(backgroundFile);
}

QIcon mainMenuIcon()
{
    static const QIcon icon(QStringLiteral(":/pictures/main-icon.png"));
    return icon;
}

QIcon editorIcon()
{
    static const QIcon icon(QStringLiteral(":/pictures/editor-icon.png"));
    return icon;
}

QIcon budgetIcon()
{
    static const QIcon icon(QStringLiteral(":/pictures/budget-icon.png"));
    return icon;
}

QIcon printPreviewIcon()
{
    static const QIcon icon = [] {
        QIcon icon;
        for (int i = 0; i < 3; ++i) {
            icon.addFile(QStringLiteral(":/pictures/preview-32-%1.png").arg(i), QSize(32, 32));
            icon.addFile(QStringLiteral(":/pictures/preview-16-%1.png").arg(i), QSize(16, 16));
        }
        return icon;
    }();
    return icon;
}

} // namespace resources
