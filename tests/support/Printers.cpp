// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Readable values of the toolkit's types in test failure messages.

#include "toolkit/grid/Grid.h"

#include <ostream>

namespace toolkit {

void PrintTo(const CellRef &cell, std::ostream *os)
{
    *os << '(' << cell.row << ", " << cell.column << ')';
}

} // namespace toolkit
