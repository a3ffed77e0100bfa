// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The main menu window's layout: every control, colour, font and position, at design scale.

#include "app/MyForm.h"

#include "resources/Resources.h"
#include "toolkit/Fonts.h"
#include "toolkit/Guard.h"
#include "toolkit/MenuTable.h"
#include "toolkit/Services.h"

#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The client area: white, with the shared starry sky centred on it. Only the middle of the
// picture that the largest window shows is ever decoded.
class Background : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Centres the picture by giving it a top-left corner that may be negative, then draws just the
    // part that falls inside the widget. With a widget 1332 wide and a picture 1920 wide, the
    // corner is at x = -294, so picture columns 294 to 1625 land on widget columns 0 to 1331.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QSize whole = resources::backgroundSize();
        // Asking for at least the window's maximum size keeps the request the same at every size
        // up to that limit, so resizing the window does not ask for a different part.
        const resources::PicturePart &sky
            = resources::backgroundMiddle(size().expandedTo(window()->maximumSize()));
        const QPoint topLeft((width() - whole.width()) / 2, (height() - whole.height()) / 2);
        // This rectangle is in picture coordinates; clipping it to the picture leaves the white
        // fill showing around a picture smaller than the widget.
        const QRect visible = rect().translated(-topLeft).intersected(QRect(QPoint(0, 0), whole));
        // The decoded part starts at sky.offset within the whole picture, so the source rectangle
        // is shifted back by that much while the target uses the widget's coordinates.
        painter.drawImage(visible.topLeft() + topLeft, sky.image, visible.translated(-sky.offset));
    }
};

QFont sansSerif(double points, bool bold, bool italic)
{
    return toolkit::makeFont(u"Microsoft Sans Serif"_s, points, bold, italic);
}

// Colours of the desktop palette the window names.
const QColor hotTrack(0, 102, 204);
const QColor buttonHighlight(255, 255, 255);

} // namespace

// Runs once, from the constructor. The control members are null until buildMenus and buildButtons
// have created them, so wire has to come after both.
void MyForm::InitializeComponent()
{
    setObjectName(u"MyForm"_s);
    setWindowTitle(u"Главное меню \"Зоремка\".           "_s);
    setWindowIcon(resources::mainMenuIcon());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFont(sansSerif(16.27826, true, true));
    setDesignCell(QSize(17, 31));
    // The picture decodes while the window is built and shown.
    resources::prepareBackgroundMiddle(scaled(QSize(1350, 830)));
    // The edits go into a copy, which takes effect only when it is set back on the window.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setContentsMargins(0, 0, 0, 0);

    buildMenus();
    buildButtons();
    resize(scaled(QSize(1332, 783)));
    // The limit leaves 18 by 47 design units of growth over the initial size. It is the same size
    // the background was prepared for, and paintEvent reads it back through the window, so change
    // the two together.
    setMaximumSize(scaled(QSize(1350, 830)));
    wire();
}

void MyForm::buildMenus()
{
    menuStrip1 = new QMenuBar(this);
    menuStrip1->setObjectName(u"menuStrip1"_s);
    menuStrip1->setFixedHeight(sy(40));
    // Each chained arg fills the lowest marker left: top padding, bottom padding, left padding,
    // then the title's background. The right padding is fixed at 0.
    menuStrip1->setStyleSheet(
        u"QMenuBar { background: DodgerBlue; padding: %1px 0px %2px %3px; }"
        // White on DodgerBlue reads at 3.2 : 1 only: the title carries the buttons' blue.
        "QMenuBar::item { color: white; background: %4; }"_s.arg(sy(3))
            .arg(sy(3))
            .arg(sx(14))
            .arg(hotTrack.name()));
    // The table takes the addresses of the menu and action members, since both are still null at
    // this point.
    toolkit::addMenuEntries<MyForm>(
        menuStrip1, this, m_services.dialogs,
        {
            {.text = u"Файл"_s,
             .name = u"файлToolStripMenuItem"_s,
             .menu = &файлToolStripMenuItem,
             .submenu = {{u"Закрыть"_s, u"закрытьToolStripMenuItem"_s, &закрытьToolStripMenuItem,
                          &MyForm::закрытьToolStripMenuItem_Click}}},
        });
    // Set explicitly so that the bar does not take on the window's italic font.
    QFont menuFont(u"Segoe UI"_s);
    menuFont.setPointSizeF(13.14783);
    menuFont.setBold(true);
    menuStrip1->setFont(menuFont);
    setMenuBar(menuStrip1);
}

void MyForm::buildButtons()
{
    auto *client = new Background(this);
    client->setObjectName(u"clientArea"_s);
    setCentralWidget(client);
    // Design positions count from above the menu bar, but the buttons are children of the client
    // area below it. At scale 1 a design y of 233 becomes 193. The value must match the height
    // fixed in buildMenus.
    const int menuHeight = sy(40);

    // The button is taken by reference to the pointer, so the new object is stored in the form's
    // own member.
    const auto makeButton = [&](QPushButton *&button, const char *name, const QString &caption,
                                bool italic, QRect design) {
        button = new QPushButton(caption, client);
        button->setObjectName(QString::fromUtf8(name));
        button->setAccessibleName(caption);
        button->setFont(sansSerif(11.89565, true, italic));
        button->setGeometry(design.translated(0, -menuHeight));
        button->setAutoFillBackground(true);
        // Both colours are filled in by one call, and the pressed state swaps them.
        button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %2; }"
                              "QPushButton:pressed { background: %2; color: %1; }"_s.arg(
                                  hotTrack.name(), buttonHighlight.name()));
    };
    // The numbers do not follow the positions: button1 is on the left, button3 in the middle with
    // button4 below it, and button2 on the right.
    makeButton(button1, "button1", u"Текстовый редактор"_s, true, scaled(63, 233, 321, 210));
    makeButton(button2, "button2", u"Таблица для расчётов"_s, false, scaled(965, 233, 306, 210));
    makeButton(button3, "button3", u"Таблица \"Бюджет\""_s, false, scaled(527, 233, 298, 210));
    makeButton(button4, "button4", u"Закрыть программу"_s, false, scaled(527, 503, 298, 120));
    setTabOrder(button1, button2);
    setTabOrder(button2, button3);
    setTabOrder(button3, button4);
}

// The menu wires its entry as it is built; here the buttons and the menu bar's own event.
void MyForm::wire()
{
    const std::pair<QPushButton *, void (MyForm::*)()> buttons[] = {
        {button1, &MyForm::button1_Click},
        {button2, &MyForm::button2_Click},
        {button3, &MyForm::button3_Click},
        {button4, &MyForm::button4_Click},
    };
    for (auto [button, handler] : buttons) {
        toolkit::onClick(button, this, m_services.dialogs, handler);
    }
    // The signal also carries the triggered action, which the lambda drops because the handler
    // takes no argument. Choosing an entry therefore reaches this handler as well as the entry's
    // own.
    connect(menuStrip1, &QMenuBar::triggered, this, [this] { menuStrip1_ItemClicked(); });
}
