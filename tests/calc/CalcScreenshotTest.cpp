// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// A picture of the calculation window with a merged block and the memory panel shown, kept in
// the artefacts folder (calc.png) for the README; it must not be blank.

#include "tests/calc/CalcTestWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QSet>

#include <QtWidgets/qtestsupport_widgets.h>

using namespace Qt::StringLiterals;

namespace {

TEST_F(CalcTest, aPictureOfTheWindowShowsTheMergedBlockAndTheMemoryPanel)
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

    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            colours.insert(shot.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 20);
    EXPECT_EQ(box("textBox6"), u"2634,1"_s);
}

} // namespace
