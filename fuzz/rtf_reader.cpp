// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// libFuzzer target for the RTF reader. Every input that is read is written again and read back:
// the second reading must give the same text, and writing that gives the same bytes, which also
// puts the writer under the fuzzer.

#include "editor/rtf/Rtf.h"
#include "fuzz/GuiTarget.h"

#include <QByteArray>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (!rtf::read(input, document)) {
        return 0;
    }
    const QByteArray written = rtf::write(document);
    QTextDocument again;
    if (!rtf::read(written, again) || again.toPlainText() != document.toPlainText()) {
        std::abort();
    }
    // Once written, a document comes out the same at every later save.
    if (rtf::write(again) != written) {
        std::abort();
    }
    return 0;
}
