// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// libFuzzer target for the metafile renderer alone: the RTF target rarely builds a metafile
// whose records get far. The input is the metafile's bytes; the first bytes say whether it is
// read as a Windows or an enhanced metafile. The size the document would give it is taken from
// the input too, so that tiny and huge pictures are both tried.

#include "editor/rtf/Metafile.h"
#include "fuzz/GuiTarget.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // The last byte picks the size: 0 for the metafile's own, else up to 2 550 pixels wide.
    const int pick = size > 0 ? data[size - 1] : 0;
    const QSizeF natural = pick == 0 ? QSizeF() : QSizeF(pick * 10.0, pick * 5.0);
    const auto drawn = rtf::detail::drawMetafile(input, natural, 40'000'000);
    if (drawn
        && (drawn->image.isNull() || drawn->image.width() > 8192 || drawn->image.height() > 8192
            || qint64(drawn->image.width()) * drawn->image.height() > 4'000'000)) {
        std::abort();
    }
    return 0;
}
