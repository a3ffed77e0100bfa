// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's vocabulary: a cell's value and address, the style layers and the one function that
// resolves them (painting and Grid::effectiveStyle() both use it), a column's settings, the
// borders the painting hook may drop, and the grid's refusal. Plain values, no Qt objects.

#include "toolkit/Guard.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <variant>

namespace toolkit {

using CellValue = std::variant<std::monostate, QString, double>; // none / text / number

struct CellRef
{
    int row = -1;
    int column = -1;
    friend bool operator==(const CellRef &, const CellRef &) = default;
};

// A style layer; unset members inherit from the layer below.
struct CellStyle
{
    // Initialised members keep designated initializers ({.back = …}) free of warnings.
    std::optional<QColor> back{};
    std::optional<QColor> fore{};
    std::optional<QFont> font{};
    std::optional<QColor> selectionBack{};
    std::optional<QColor> selectionFore{};
    std::optional<Qt::Alignment> alignment{};
    std::optional<bool> wrap{};
    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

// A style with every member resolved.
struct EffectiveStyle
{
    QColor back{};
    QColor fore{};
    QFont font{};
    QColor selectionBack{};
    QColor selectionFore{};
    Qt::Alignment alignment{};
    bool wrap = false;
    friend bool operator==(const EffectiveStyle &, const EffectiveStyle &) = default;
};

// The style layers of a data cell, weakest first. `base` fills what no layer sets (the grid's
// font and the palette's colours).
struct StyleLayers
{
    EffectiveStyle base{};
    CellStyle defaults{};
    CellStyle column{};
    CellStyle rows{};
    CellStyle alternatingRows{}; // the 2nd, 4th, … row (odd positions)
};

// The one style function: painting and Grid::effectiveStyle() both use it.
EffectiveStyle resolveCellStyle(const StyleLayers &layers, int row, const CellStyle &own);
// One layer over a resolved style.
EffectiveStyle overlay(EffectiveStyle below, const CellStyle &layer);

enum class BorderStyle { None, Single };

struct CellPaintingArgs
{
    int row = -1;    // -1 for the column headers
    int column = -1; // -1 for the row headers
    BorderStyle right = BorderStyle::Single;
    BorderStyle bottom = BorderStyle::Single;
    // The text the cell or header paints: the whole text, or of a text longer than the cell can
    // show, the part that shows. For reading.
    QString text{};
};

struct GridColumn
{
    QString name{};
    QString header{};
    int width = 100;
    int minimumWidth = 6;
    QString headerToolTip{};
    CellStyle style{};    // the column's layer, between the default and the rows' styles
    int dividerWidth = 0; // an extra grid line of this many pixels at the right edge
    // As wide as its widest cell or header text on one line (never below minimumWidth); the
    // width then follows the cells, and the user does not resize it.
    bool sizeToCells = false;
};

// Removing the row for new entries, a row or column that does not exist, or more columns than
// Grid::maxColumns. The text (UTF-8) is Russian, written for the person the guard shows it to.
class GridError : public Refusal
{
public:
    using Refusal::Refusal;
};

} // namespace toolkit
