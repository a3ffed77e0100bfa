// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridStyles.h"

#include "toolkit/grid/GridModel.h"

#include <QWidget>

namespace toolkit {

GridStyles::GridStyles(const QWidget &grid, const GridModel &model)
    : m_grid(grid)
    , m_model(model)
{ }

const std::vector<StyleLayers> &GridStyles::columnLayers() const
{
    if (int(m_layers.size()) != m_model.columnCount()) {
        const QPalette palette = m_grid.palette();
        EffectiveStyle base;
        base.back = palette.color(QPalette::Base);
        base.fore = palette.color(QPalette::Text);
        base.font = m_grid.font();
        base.selectionBack = palette.color(QPalette::Highlight);
        base.selectionFore = palette.color(QPalette::HighlightedText);
        base.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        base.wrap = false;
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
    const QPalette palette = m_grid.palette();
    EffectiveStyle base;
    base.back = palette.color(QPalette::Button);
    base.fore = palette.color(QPalette::WindowText);
    base.font = m_grid.font();
    base.selectionBack = palette.color(QPalette::Highlight);
    base.selectionFore = palette.color(QPalette::HighlightedText);
    base.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return overlay(base, orientation == Qt::Vertical ? rowHeaders : columnHeaders);
}

} // namespace toolkit
