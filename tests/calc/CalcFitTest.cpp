// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The calculation window shows its operands, display and memory whole at the fonts the program
// really uses, for the longest values it writes there: twelve digits with a decimal comma, a sign,
// and the exponent form of the general format.

#include "tests/calc/CalcTestWindow.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

const QString longest[] = {u"9999999999,99"_s, u"-999999999999,99"_s, u"-1,23456789012346E+15"_s};

TEST_F(CalcTest, theOperandsDisplayAndMemoryShowTheLongestValuesWhole)
{
    for (const char *name : {"textBox1", "textBox2", "textBox4"}) {
        auto *box = control<QPlainTextEdit>(name);
        for (const QString &value : longest) {
            SCOPED_TRACE(std::string(name) + " " + value.toStdString());
            setBox(name, value);
            QApplication::processEvents();
            const int room = box->viewport()->width() - 2 * int(box->document()->documentMargin());
            EXPECT_LE(box->fontMetrics().horizontalAdvance(value), room);
            EXPECT_EQ(box->document()->firstBlock().layout()->lineCount(), 1) << "on one line";
        }
    }
    auto *memory = control<QLineEdit>("textBox6");
    for (const QString &value : longest) {
        SCOPED_TRACE(value.toStdString());
        memory->setText(value);
        const QMargins margins = memory->textMargins();
        const int frame = memory->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        EXPECT_LE(memory->fontMetrics().horizontalAdvance(value),
                  memory->contentsRect().width() - margins.left() - margins.right() - 2 * frame
                      - 2 * 2 - 1);
    }
}

} // namespace
