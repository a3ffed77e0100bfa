// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridStyles.h"

#include "toolkit/grid/GridModel.h"

#include <QWidget>

namespace toolkit {

namespace {

// What no layer sets: the grid's font and the palette's colours, the cells' or the headers'.
EffectiveStyle paletteStyle(const QWidget &grid, QPalette::ColorRole back, QPalette::ColorRole fore)
{
    const QPalette palette = grid.palette();
    EffectiveStyle base;
    base.back = palette.color(back);
    base.fore = palette.color(fore);
    base.font = grid.font();
    base.selectionBack = palette.color(QPalette::Highlight);
    base.selectionFore = palette.color(QPalette::HighlightedText);
    base.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    base.wrap = false;
    return base;
}

} // namespace

GridStyles::GridStyles(const QWidget &grid, const GridModel &model)
    : m_grid(grid)
    , m_model(model)
{ }

const std::vector<StyleLayers> &GridStyles::columnLayers() const
{
    if (int(m_layers.size()) != m_model.columnCount()) {
        const EffectiveStyle base = paletteStyle(m_grid, QPalette::Base, QPalette::Text);
        m_layers.assign(size_t(m_model.columnCount()),
                        StyleLayers{base, defaults, CellStyle(), rows, alternating});
        for (int c = 0; c < m_model.columnCount(); ++c) {
            m_layers[size_t(c)].column = m_model.column(c).style;
        }
    }
    return m_layers;
}

EffectiveStyle GridStyles::cellStyle(int row, int column) const
{
    return resolveCellStyle(columnLayers()[size_t(column)], row, m_model.ownStyle({row, column}));
}

EffectiveStyle GridStyles::headerStyle(Qt::Orientation orientation) const
{
    const EffectiveStyle base = paletteStyle(m_grid, QPalette::Button, QPalette::WindowText);
    return overlay(base, orientation == Qt::Vertical ? rowHeaders : columnHeaders);
}

} // namespace toolkit
