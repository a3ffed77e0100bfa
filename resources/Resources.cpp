#include "resources/Resources.h"

namespace resources {

const QImage &background()
{
    // Decoded on first use and shared: each main menu window painting its own 100 MB copy
    // would pile up with the hidden windows.
    static const QImage image(QStringLiteral(":/pictures/background.jpg"));
    return image;
}

QIcon mainMenuIcon()
{
    return QIcon(QStringLiteral(":/pictures/main-icon.png"));
}

QIcon editorIcon()
{
    return QIcon(QStringLiteral(":/pictures/editor-icon.png"));
}

QIcon budgetIcon()
{
    return QIcon(QStringLiteral(":/pictures/budget-icon.png"));
}

QIcon printPreviewIcon()
{
    QIcon icon;
    for (int i = 0; i < 3; ++i) {
        icon.addFile(QStringLiteral(":/pictures/preview-32-%1.png").arg(i), QSize(32, 32));
        icon.addFile(QStringLiteral(":/pictures/preview-16-%1.png").arg(i), QSize(16, 16));
    }
    return icon;
}

} // namespace resources
