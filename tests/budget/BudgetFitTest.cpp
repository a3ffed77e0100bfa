// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The budget window shows every header and value whole, at the fonts the program really uses:
// the column widths its header shows, the header texts in them, and the longest values the
// calculation writes into the total, balance and limit fields.

#include "tests/budget/BudgetTestWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The width a line edit has for its text: inside its frame and text margins, less the margin
// and the cursor QLineEdit keeps (written here again: the test must not take the program's).
int roomForText(const QLineEdit &field)
{
    const QMargins margins = field.textMargins();
    const int frame
        = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    return field.contentsRect().width() - margins.left() - margins.right() - 2 * frame - 2 * 2 - 1;
}

TEST_F(BudgetTest, everyColumnShowsItsSetWidthAndItsWholeHeader)
{
    QApplication::processEvents();
    QHeaderView *header = grid().view()->horizontalHeader();
    const QFontMetrics metrics(grid().gridFont());
    ASSERT_EQ(grid().columnCount(), 7);
    for (int c = 0; c < grid().columnCount(); ++c) {
        const toolkit::GridColumn column = grid().column(c);
        SCOPED_TRACE(column.header.toStdString());
        if (!column.sizeToCells) {
            EXPECT_EQ(header->sectionSize(c), column.width);
        }
        // A header's text has 3 pixels on either side and the grid line.
        EXPECT_LE(metrics.horizontalAdvance(column.header) + 2 * 3 + 1, header->sectionSize(c));
    }
}

TEST_F(BudgetTest, theTotalBalanceAndLimitShowTheirLongestValuesWhole)
{
    // What the calculation writes: the total, then the longest: twelve digits with a
    // decimal comma, negative for a balance over the limit.
    fill({purchase(u"92043,585"_s, u"2"_s)});
    field("textBox3")->setText(u"100000"_s);
    press("button2");
    EXPECT_EQ(field("textBox1")->text(), u"184087,17"_s);
    const QString longest[]
        = {u"184087,17"_s, u"9999999999,99"_s, u"-9999999999,99"_s, u"-999999999999,99"_s};
    for (const char *name : {"textBox1", "textBox2", "textBox3"}) {
        QLineEdit *box = field(name);
        box->setText(u"1"_s);
        const QFont designed = box->font();
        for (const QString &value : longest) {
            SCOPED_TRACE(std::string(name) + " " + value.toStdString());
            box->setText(value);
            EXPECT_LE(box->fontMetrics().horizontalAdvance(value), roomForText(*box));
        }
        box->setText(u"1"_s);
        EXPECT_EQ(box->font().pointSizeF(), designed.pointSizeF()) << "a short value keeps it";
    }
}

} // namespace
