// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/MenuColours.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace toolkit {

namespace {

// Gives single menu items their own background and text colours. The colours travel as dynamic
// properties on the action: setMenuItemColours writes them and puts a proxy style on the menu, and
// that style reads them back each time an item is painted.
constexpr char backProperty[] = "toolkitItemBack";
constexpr char foreProperty[] = "toolkitItemFore";

class ItemColourStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *menu = qobject_cast<const QMenu *>(widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // The style option does not name its action, so the action is looked up by the centre of
        // the rectangle being painted.
        const QAction *action = element == CE_MenuItem && menu && item
            ? menu->actionAt(item->rect.center())
            : nullptr;
        if (!action || !action->property(backProperty).isValid()
            || (item->state & State_Selected)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QColor back = action->property(backProperty).value<QColor>();
        const QColor fore = action->property(foreProperty).value<QColor>();
        // The option is const, so the palette changes go into a copy made for this one item.
        QStyleOptionMenuItem coloured(*item);
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Button, QPalette::Base}) {
            coloured.palette.setColor(role, back);
        }
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            coloured.palette.setColor(role, fore);
        }
        // Filled first, so the colour shows even where the base style paints no background for an
        // unselected item.
        painter->fillRect(item->rect, back);
        QProxyStyle::drawControl(element, &coloured, painter, widget);
    }
};

} // namespace

void setMenuItemColours(QMenu *menu, QAction *item, const QColor &back, const QColor &fore)
{
    item->setProperty(backProperty, back);
    item->setProperty(foreProperty, fore);
    // A second coloured item in the same menu reuses the style already installed.
    if (!dynamic_cast<ItemColourStyle *>(menu->style())) {
        auto *style = new ItemColourStyle;
        // QWidget::setStyle does not take ownership; the parent makes the style go with its menu.
        style->setParent(menu);
        menu->setStyle(style);
    }
}

} // namespace toolkit
