// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/grid/GridLines.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>

namespace toolkit {

namespace {

constexpr qsizetype smallestBlock = 64 * 1024;
constexpr qsizetype largestBlock = 4 * 1024 * 1024;
constexpr qsizetype worthCopying = 1024 * 1024;

} // namespace

constexpr qsizetype hugePage = 2 * 1024 * 1024;

void LineStore::Release::operator()(char *bytes) const
{
    if (mapped) {
        munmap(bytes, size_t(size));
    } else {
        delete[] bytes;
    }
}

void LineStore::startBlock(qsizetype size)
{
    Block block;
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool mapPages = false; // the address sanitizer watches the heap only
#else
    constexpr bool mapPages = true;
#endif
    if (size < hugePage / 2 || !mapPages) {
        block.bytes = {new char[size_t(size)], Release{size, false}};
    } else {
        // Whole large pages where the system has them: a page fault costs microseconds here,
        // and a long table's lines are then a few faults instead of thousands. Only the large
        // pages the block asked for fills are asked for: a file read into a block of its size
        // would otherwise hold up to a large page more than it is.
        const qsizetype asked = size;
        size = (size + hugePage - 1) / hugePage * hugePage;
        const size_t mapped = size_t(size + hugePage);
        void *map
            = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // Aligned to a large page; the rest is given back.
        auto *whole = static_cast<char *>(map);
        auto *aligned = reinterpret_cast<char *>((reinterpret_cast<quintptr>(whole) + hugePage - 1)
                                                 & ~quintptr(hugePage - 1));
        const size_t before = size_t(aligned - whole);
        if (before > 0) {
            munmap(whole, before);
        }
        if (const size_t after = mapped - before - size_t(size); after > 0) {
            munmap(aligned + size, after);
        }
        if (const qsizetype whole = asked / hugePage * hugePage; whole > 0) {
            madvise(aligned, size_t(whole), MADV_HUGEPAGE);
        }
        block.bytes = {aligned, Release{size, true}};
    }
    block.size = size;
    char *start = block.bytes.get();
    m_blocks.emplace(start, std::move(block));
    m_held += size;
    m_current = start;
    m_fill = start;
    m_room = size;
}

char *LineStore::allocate(qsizetype size)
{
    if (size > m_room) {
        // The blocks grow with the table, so that a long one is a few large blocks.
        startBlock(std::max(size, std::clamp(m_used / 4, smallestBlock, largestBlock)));
    }
    char *bytes = m_fill;
    m_fill += size;
    m_room -= size;
    m_used += size;
    m_blocks.find(m_current)->second.used += size;
    return bytes;
}

void LineStore::reserve(qsizetype bytes)
{
    if (bytes > m_room) {
        startBlock(bytes);
    }
}

void LineStore::release(const char *bytes, qsizetype size)
{
    if (size <= 0) {
        return;
    }
    auto found = m_blocks.upper_bound(bytes);
    Q_ASSERT(found != m_blocks.begin());
    --found;
    Block &block = found->second;
    block.used -= size;
    m_used -= size;
    if (block.used > 0) {
        return;
    }
    if (found->first == m_current) { // empty again: fill it from the start
        m_fill = block.bytes.get();
        m_room = block.size;
        return;
    }
    m_held -= block.size;
    m_blocks.erase(found);
}

bool LineStore::wantsCompaction() const
{
    const qsizetype wasted = m_held - m_room - m_used;
    return wasted > worthCopying && wasted > m_used;
}

} // namespace toolkit
