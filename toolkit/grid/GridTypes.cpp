// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridTypes.h"

namespace toolkit {

EffectiveStyle overlay(EffectiveStyle below, const CellStyle &layer)
{
    below.back = layer.back.value_or(below.back);
    below.fore = layer.fore.value_or(below.fore);
    below.font = layer.font.value_or(below.font);
    below.selectionBack = layer.selectionBack.value_or(below.selectionBack);
    below.selectionFore = layer.selectionFore.value_or(below.selectionFore);
    below.alignment = layer.alignment.value_or(below.alignment);
    below.wrap = layer.wrap.value_or(below.wrap);
    return below;
}

EffectiveStyle resolveCellStyle(const StyleLayers &layers, int row, const CellStyle &own)
{
    EffectiveStyle style = overlay(layers.base, layers.defaults);
    style = overlay(style, layers.column);
    style = overlay(style, layers.rows);
    if (row % 2 == 1) {
        style = overlay(style, layers.alternatingRows);
    }
    return overlay(style, own);
}

} // namespace toolkit
