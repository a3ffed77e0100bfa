// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "resources/Resources.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QRect>

#include <future>
#include <mutex>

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

namespace {

// Only the rows and columns asked for are decoded: the JPEG reader skips the rest.
PicturePart decodePart(QRect rect)
{
    QImageReader reader(backgroundFile);
    reader.setClipRect(rect);
    return {reader.read(), rect.topLeft()};
}

struct Middle
{
    std::mutex mutex;
    PicturePart part;
    std::future<PicturePart> pending;
    QRect pendingRect;
};

Middle &middle()
{
    static Middle middle;
    return middle;
}

bool covers(const PicturePart &part, QRect rect)
{
    return QRect(part.offset, part.image.size()).contains(rect);
}

} // namespace

void prepareBackgroundMiddle(QSize size)
{
    Middle &m = middle();
    const std::lock_guard lock(m.mutex);
    const QRect wanted = centredPart(backgroundSize(), size);
    if (!m.pending.valid() && !covers(m.part, wanted)) {
        m.pendingRect = wanted.united(QRect(m.part.offset, m.part.image.size()));
        m.pending = std::async(std::launch::async, decodePart, m.pendingRect);
        // A program that ends before its first paint lets the decoding finish before Qt's
        // image plugins go away.
        static const bool waitsAtExit = [] {
            qAddPostRoutine([] {
                Middle &m = middle();
                const std::lock_guard lock(m.mutex);
                if (m.pending.valid()) {
                    m.pending.wait();
                }
            });
            return true;
        }();
        Q_UNUSED(waitsAtExit);
    }
}

const PicturePart &backgroundMiddle(QSize size)
{
    Middle &m = middle();
    const std::lock_guard lock(m.mutex);
    const QRect wanted = centredPart(backgroundSize(), size);
    if (m.pending.valid()) {
        m.part = m.pending.get();
    }
    if (!covers(m.part, wanted)) {
        m.part = decodePart(wanted.united(QRect(m.part.offset, m.part.image.size())));
    }
    return m.part;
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
