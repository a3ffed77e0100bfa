// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The bytes of the grid's narrow rows, kept in large blocks rather than one allocation a row:
// a table read from a file lies in one block in row order, and a calculation that rewrites
// every row neither allocates a row at a time nor scatters the rows over the heap. A line
// keeps its place until the row store copies the lines together (when more is wasted than used);
// a block whose lines are all gone is freed at once.

#include <QtGlobal>

#include <map>
#include <memory>

namespace toolkit {

class LineStore
{
public:
    LineStore() = default;
    LineStore(LineStore &&) = default;
    LineStore &operator=(LineStore &&) = default;
    LineStore(const LineStore &) = delete;
    LineStore &operator=(const LineStore &) = delete;

    // Room for `size` bytes (size > 0), in place until the store is replaced.
    char *allocate(qsizetype size);
    // The allocations that follow, up to `bytes` in all, come from one block.
    void reserve(qsizetype bytes);
    // The allocations that follow come from another block: the lines of a table read at once
    // stay by themselves, so that their block is freed once they are all rewritten.
    void closeBlock()
    {
        m_current = nullptr;
        m_fill = nullptr;
        m_room = 0;
    }
    // `size` bytes from `bytes` on are no longer used: a line gone, or the end of one that shrank.
    void release(const char *bytes, qsizetype size);
    // More lies unused in the blocks than is used, and it is worth a copy.
    bool wantsCompaction() const;
    qsizetype usedBytes() const { return m_used; }

private:
    struct Release
    {
        qsizetype size;
        bool mapped;
        void operator()(char *bytes) const;
    };
    struct Block
    {
        std::unique_ptr<char[], Release> bytes;
        qsizetype size = 0;
        qsizetype used = 0;
    };
    void startBlock(qsizetype size);

    std::map<const char *, Block> m_blocks; // by address, to find the block of a line
    const char *m_current = nullptr;        // the block allocations come from
    char *m_fill = nullptr;                 // its unused end
    qsizetype m_room = 0;
    qsizetype m_held = 0; // the bytes of all blocks
    qsizetype m_used = 0;
};

} // namespace toolkit
