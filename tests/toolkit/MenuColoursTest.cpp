// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A menu item in colours of its own: drawn so in its menu, the other items as before.

#include "toolkit/MenuColours.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Pops up a real menu with a plain item and a submenu entry, gives the entry its own colours, then
// counts pixels in a grab of the menu to see where those colours landed. The background is matched
// exactly and the text only by a range of reds, since smoothed glyph edges blend both colours.
TEST(MenuColours, theItemIsDrawnInItsColoursAndTheOthersAsBefore)
{
    QMenu menu;
    QAction *plain = menu.addAction(u"Удалить ряд"_s);
    QMenu *sub = menu.addMenu(u"Необратимые изменения таблицы"_s);
    sub->addAction(u"Очистить один ряд"_s);
    const QColor back(u"LightGray"_s);
    const QColor fore(u"Firebrick"_s);
    toolkit::setMenuItemColours(&menu, sub->menuAction(), back, fore);
    menu.popup({100, 100});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage image = menu.grab().toImage();
    const auto colours = [&](const QRect &rect) {
        int backPixels = 0;
        int forePixels = 0;
        // QRect's bottom() and right() are the last pixels inside the rectangle, hence the
        // inclusive bounds.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                backPixels += pixel == back;
                forePixels += pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90;
            }
        }
        return std::pair{backPixels, forePixels};
    };
    const auto [itemBack, itemFore] = colours(menu.actionGeometry(sub->menuAction()));
    const auto [plainBack, plainFore] = colours(menu.actionGeometry(plain));
    // More than ten full rows' worth of background, so a thin stripe or frame would not pass.
    EXPECT_GT(itemBack, menu.actionGeometry(sub->menuAction()).width() * 10);
    EXPECT_GT(itemFore, 20); // the text
    EXPECT_EQ(plainBack, 0);
    EXPECT_EQ(plainFore, 0);
}
