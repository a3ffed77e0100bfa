// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Fonts.h"

using namespace Qt::StringLiterals;

namespace toolkit {

const QList<FontStandIn> &fontStandIns()
{
    static const QList<FontStandIn> standIns = {
        {u"Arial"_s, u"Liberation Sans"_s},
        {u"Arial Narrow"_s, u"Liberation Sans Narrow"_s},
        {u"Times New Roman"_s, u"Liberation Serif"_s},
        {u"Courier New"_s, u"Liberation Mono"_s},
        // Without a metric-compatible free font: about as wide as Arial ...
        {u"Microsoft Sans Serif"_s, u"Liberation Sans"_s},
        {u"Segoe UI"_s, u"Liberation Sans"_s},
        {u"Tahoma"_s, u"Liberation Sans"_s},
        // ... and wide, with a tall x-height, as DejaVu Sans is.
        {u"Verdana"_s, u"DejaVu Sans"_s},
    };
    return standIns;
}

void useFontStandIns()
{
    for (const FontStandIn &font : fontStandIns()) {
        QFont::removeSubstitutions(font.family);
        QFont::insertSubstitution(font.family, font.standIn);
    }
}

} // namespace toolkit
