// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The widths the grid's header really shows for appended columns: the last one appended gets
// its set width and its sized-to-cells rule at once, not when the next column comes.

#include "toolkit/grid/Grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using toolkit::GridColumn;

namespace {

TEST(GridColumnWidths, everyAppendedColumnShowsItsOwnWidthTheLastOneToo)
{
    toolkit::Grid grid;
    grid.resize(1200, 400);
    grid.show();
    const QString longHeader = u"Заголовок, который шире ста пикселей"_s;
    const GridColumn columns[] = {
        {u"a"_s, u"Дата"_s, 130, 6, {}, {}, 2, false},
        {u"b"_s, longHeader, 60, 40, {}, {}, 0, true},
        {u"c"_s, u"Лимит средств"_s, 180, 130, {}, {}, 0, false},
    };
    QHeaderView *header = grid.view()->horizontalHeader();
    const QFontMetrics metrics(grid.font());
    for (size_t i = 0; i < std::size(columns); ++i) {
        grid.appendColumn(columns[i]);
        QApplication::processEvents();
        for (size_t c = 0; c <= i; ++c) {
            SCOPED_TRACE(c);
            if (columns[c].sizeToCells) {
                EXPECT_GT(header->sectionSize(int(c)), metrics.horizontalAdvance(longHeader));
            } else {
                EXPECT_EQ(header->sectionSize(int(c)), columns[c].width);
            }
        }
    }
}

} // namespace
