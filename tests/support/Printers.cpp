// Readable values of the toolkit's types in test failure messages.

#include "toolkit/Grid.h"

#include <ostream>

namespace toolkit {

void PrintTo(const CellRef &cell, std::ostream *os)
{
    *os << '(' << cell.row << ", " << cell.column << ')';
}

} // namespace toolkit
