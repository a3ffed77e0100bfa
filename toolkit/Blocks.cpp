// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Blocks.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace toolkit {

Blocks blocksFor(int items, int minimum)
{
    // hardware_concurrency() may return 0 when the number is unknown; the clamp turns that into
    // one block and keeps the division below valid.
    const int count
        = items < minimum ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    // Rounds up so that no item is left over: 20001 items in 8 blocks give 2501 each, and 2494 for
    // the last.
    return {count, (items + count - 1) / count};
}

void runBlocks(int items, Blocks blocks, const std::function<void(int, int, int)> &work)
{
    // Not std::vector<bool>, whose packed bits threads could not set independently.
    std::vector<char> failed(size_t(blocks.count));
    const auto run = [&](int block) {
        const int first = block * blocks.size;
        try {
            work(block, first, std::min(items, first + blocks.size));
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is only noted
            // here.
            failed[size_t(block)] = 1;
        }
    };
    {
        std::vector<std::jthread> workers;
        for (int block = 1; block < blocks.count; ++block) {
            try {
                workers.emplace_back(run, block);
            } catch (...) {
                run(block); // no thread to be had: here then
            }
        }
        run(0);
    }
    // The jthreads have joined at the brace above, so the flags are final.
    for (int block = 0; block < blocks.count; ++block) {
        if (failed[size_t(block)]) {
            const int first = block * blocks.size;
            work(block, first, std::min(items, first + blocks.size));
        }
    }
}

} // namespace toolkit
