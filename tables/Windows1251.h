// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Windows-1251, the commonest legacy encoding of Russian text, read into UTF-8 for table files
// that are not UTF-8. ICU gives the characters of the 128 upper bytes once; the conversion is a
// table look-up per byte after that.

#include <QByteArray>
#include <QByteArrayView>

namespace tables {

// The bytes as UTF-8; ASCII stays as it is, a byte the code page leaves undefined gives U+FFFD.
QByteArray windows1251ToUtf8(QByteArrayView bytes);
// The same into memory of one's own: the size of the UTF-8 form, and the form written to `out`
// (that many bytes).
qsizetype windows1251Utf8Size(QByteArrayView bytes);
void windows1251ToUtf8(QByteArrayView bytes, char *out);

} // namespace tables
