// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The grid's style layers as the window set them (default, rows, alternating rows, both
// headers) over the grid's font and palette, resolved per cell through the one style function,
// and the advance tables of the fonts they name. The view paints with these styles and the
// sizer measures with them.

#include "toolkit/grid/GridTypes.h"
#include "toolkit/grid/TextMetrics.h"

#include <vector>

class QWidget;

namespace toolkit {

class GridModel;

class GridStyles
{
public:
    // `grid` gives the font and palette below every layer.
    GridStyles(const QWidget &grid, const GridModel &model);

    CellStyle defaults;
    CellStyle rows;
    CellStyle alternating;
    CellStyle rowHeaders;
    CellStyle columnHeaders;

    // Per column, made when first asked for after forget().
    const std::vector<StyleLayers> &columnLayers() const;
    // A layer, a column, the font or the palette changed.
    void forget() { m_layers.clear(); }
    EffectiveStyle cellStyle(int row, int column) const;
    EffectiveStyle headerStyle(Qt::Orientation orientation) const;
    const textmetrics::FontWidths &fontWidths(const QFont &font) const { return m_widths(font); }

private:
    const QWidget &m_grid;
    const GridModel &m_model;
    mutable std::vector<StyleLayers> m_layers; // empty when stale
    textmetrics::FontWidthsCache m_widths;
};

} // namespace toolkit
