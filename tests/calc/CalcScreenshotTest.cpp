// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A picture of the calculation window with a merged block and the memory panel shown, kept in
// the artefacts folder (calc.png) for the README, showing each control in its colours.

#include "tests/calc/CalcTestWindow.h"

#include "tests/support/Pictures.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTableView>

#include <QtWidgets/qtestsupport_widgets.h>

using namespace Qt::StringLiterals;

namespace {

TEST_F(CalcTest, aPictureOfTheWindowShowsTheMergedRowAndTheMemoryPanelInTheirColours)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    fill({{u"Материал"_s, u"Цена"_s, u"Кол-во"_s, u"Сумма"_s},
          {u"Доска"_s, u"378,65"_s, u"4"_s, u"1514,6"_s},
          {u"Брус"_s, u"512"_s, u"2"_s, u"1024"_s},
          {u"Итого за"_s, u"материалы"_s, {}, u"2538,6"_s},
          {u"Гвозди"_s, u"95,5"_s, u"1"_s, u"95,5"_s}});
    drag({3, 0}, {3, 2});
    click("объединитToolStripMenuItem");
    control<QCheckBox>("checkBox1")->setChecked(true);
    setBox("textBox1", u"2538,6"_s);
    setBox("textBox2", u"95,5"_s);
    click("сложениеToolStripMenuItem");
    press("button3");
    grid().setCurrentCell(toolkit::CellRef{5, 3});
    QApplication::processEvents();

    const QImage shot = window->grab().toImage();
    QDir().mkpath(QStringLiteral(ZOREMKA_ARTIFACTS_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(ZOREMKA_ARTIFACTS_DIR "/calc.png")));

    // Where a person looks: the memory panel in AntiqueWhite with its sum, the operand buttons
    // in SaddleBrown, the menu bar in Bisque, the merged "Итого за материалы" row as one box
    // (no line between its cells) and a line under the row above it.
    using testing_support::mainColourOf;
    EXPECT_EQ(mainColourOf(shot, *window, *control<QWidget>("panel1")), QColor(u"antiquewhite"_s));
    EXPECT_EQ(mainColourOf(shot, *window, *control<QWidget>("button1")), QColor(u"saddlebrown"_s));
    EXPECT_EQ(mainColourOf(shot, *window, *control<QWidget>("menuStrip1")), QColor(u"bisque"_s));
    QWidget &cells = *grid().view()->viewport();
    const auto cell = [this](int row, int column) {
        return grid().view()->visualRect(grid().view()->model()->index(row, column));
    };
    const auto rightEdge = [&](int row, int column) {
        const QRect r = cell(row, column);
        return QRect(r.right(), r.top() + 2, 1, r.height() - 4);
    };
    const QColor line(u"saddlebrown"_s);
    EXPECT_NE(mainColourOf(shot, *window, cells, rightEdge(3, 0)), line);
    EXPECT_NE(mainColourOf(shot, *window, cells, rightEdge(3, 1)), line);
    EXPECT_EQ(mainColourOf(shot, *window, cells, rightEdge(3, 2)), line);
    EXPECT_EQ(mainColourOf(shot, *window, cells, rightEdge(2, 0)), line);
    EXPECT_EQ(box("textBox6"), u"2634,1"_s);
}

} // namespace
