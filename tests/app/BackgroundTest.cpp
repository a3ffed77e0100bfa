// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The main menu's starry sky: only its middle is decoded, and the window paints it pixel for
// pixel as the whole decoded picture centred on the client area, at the design size and at the
// largest size the window can take.

#include "app/MyForm.h"
#include "resources/Resources.h"
#include "tests/support/TestServices.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The client area as it was painted with the whole picture decoded.
QImage paintedWithTheWholePicture(QSize size, const QImage &whole)
{
    QImage expected(size, QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.fillRect(expected.rect(), Qt::white);
    const QPoint topLeft((size.width() - whole.width()) / 2, (size.height() - whole.height()) / 2);
    const QRect visible = QRect(QPoint(0, 0), size).translated(-topLeft).intersected(whole.rect());
    painter.drawImage(visible.topLeft() + topLeft, whole, visible);
    return expected;
}

TEST(MainMenuBackground, looksAsTheWholePictureDecodedAtEverySize)
{
    const QImage whole = resources::wholeBackground();
    ASSERT_EQ(whole.size(), QSize(5000, 5000));
    EXPECT_EQ(resources::backgroundSize(), whole.size());

    testing_support::TestServices t;
    MyForm window(t.services);
    window.show();
    QApplication::processEvents();
    QWidget *client = window.findChild<QWidget *>(u"clientArea"_s);
    ASSERT_NE(client, nullptr);
    for (const QSize size : {window.size(), window.maximumSize(), QSize(641, 357)}) {
        window.resize(size);
        QApplication::processEvents();
        QImage painted(client->size(), QImage::Format_RGB32);
        client->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QImage expected = paintedWithTheWholePicture(client->size(), whole);
        EXPECT_TRUE(painted == expected) << "at " << client->width() << " x " << client->height();
    }
    // What is kept is no more than the largest window shows, not the 100 MB of the whole.
    const resources::PicturePart &part = resources::backgroundMiddle(window.maximumSize());
    EXPECT_LE(part.image.width(), window.maximumWidth());
    EXPECT_LE(part.image.height(), window.maximumHeight());
}

} // namespace
