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

} // namespace tables
