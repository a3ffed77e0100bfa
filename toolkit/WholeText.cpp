// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/WholeText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace toolkit {

namespace {

// Shrinks an edit widget's font until its widest line fits. keepTextWhole() remembers the font,
// fits once and refits on each textChanged; the fit() overloads work out the room in pixels and
// leave the search to fitting().
constexpr double smallestPoints = 5.0;
constexpr double step = 0.25;

// The designed font, or the largest smaller one at which every line is at most `room` wide.
QFont fitting(const QFont &designed, const QStringList &lines, int room)
{
    const auto widest = [&lines](const QFont &font) {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString &line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        return width;
    };
    QFont font = designed;
    // Measures the current size before stepping down: 10, 9.75 and so on to 5, which is taken
    // unmeasured, so a very long line can still be too wide. A font set in pixels reports -1 and
    // stays as designed.
    for (double points = designed.pointSizeF(); points > smallestPoints && widest(font) > room;
         points -= step) {
        font.setPointSizeF(points - step);
    }
    return font;
}

void fit(QLineEdit *field, const QFont &designed)
{
    const QFont font = fitting(designed, {field->text()}, roomForText(*field));
    if (field->font() != font) {
        field->setFont(font);
    }
}

void fit(QPlainTextEdit *box, const QFont &designed)
{
    // Inside the document's margins, less the cursor.
    const int room = box->viewport()->width() - 2 * int(box->document()->documentMargin()) - 1;
    const QFont font = fitting(designed, box->toPlainText().split(u'\n'), room);
    if (box->font() != font) {
        box->setFont(font);
    }
}

} // namespace

int roomForText(const QLineEdit &field)
{
    const QMargins margins = field.textMargins();
    const int frame
        = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // For contents 100 wide, no text margins and a frame of 2: 100 - 4 - 4 - 1 = 91.
    return field.contentsRect().width() - margins.left() - margins.right() - 2 * frame - 2 * 2 - 1;
}

void keepTextWhole(QLineEdit *field)
{
    // Captured by value so that every refit starts from the full size; starting from the current
    // font, the text could shrink but never grow back.
    const QFont designed = field->font();
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field, designed] { fit(field, designed); });
    fit(field, designed);
}

void keepTextWhole(QPlainTextEdit *box)
{
    const QFont designed = box->font();
    QObject::connect(box, &QPlainTextEdit::textChanged, box,
                     [box, designed] { fit(box, designed); });
    // The signal covers later edits only; this fits the text already there.
    fit(box, designed);
}

} // namespace toolkit
