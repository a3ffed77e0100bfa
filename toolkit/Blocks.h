// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Work over a long table shared out to several threads: each takes a block of rows it only
// reads and writes its own results, while the caller's thread takes the first block and then
// waits for the others. Below `minimum` items everything runs on the caller's thread.

#include <functional>
#include <vector>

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

// Gives every item of [0, count) to shared(item), a long range shared out to threads; the items
// it cannot do there (it returns false: they need the culture or the layout) then go to
// rest(item) on the caller's thread, in order.
template<typename Shared, typename Rest>
void forEachShared(int count, const Shared &shared, const Rest &rest)
{
    std::vector<char> left(static_cast<size_t>(count));
    runBlocks(count, blocksFor(count, parallelRows), [&](int, int first, int end) {
        for (int item = first; item < end; ++item) {
            left[size_t(item)] = !shared(item);
        }
    });
    for (int item = 0; item < count; ++item) {
        if (left[size_t(item)]) {
            rest(item);
        }
    }
}

} // namespace toolkit
