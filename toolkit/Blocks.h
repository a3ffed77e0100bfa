#pragma once

// Work over a long table shared out to several threads: each takes a block of rows it only
// reads and writes its own results, while the caller's thread takes the first block and then
// waits for the others. Below `minimum` items everything runs on the caller's thread.

#include <functional>

namespace toolkit {

// From this many rows on, a walk over them is worth sharing out.
inline constexpr int parallelRows = 20'000;

struct Blocks
{
    int count = 1; // blocks, at most eight
    int size = 0;  // items a block; the last may have fewer
};

Blocks blocksFor(int items, int minimum);

// Runs work(block, first, end) for each block, [first, end) its items. A block whose work threw
// is run again on the caller's thread (so work starts its block afresh each time); a second
// throw goes to the caller.
void runBlocks(int items, Blocks blocks, const std::function<void(int, int, int)> &work);

} // namespace toolkit
