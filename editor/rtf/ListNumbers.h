// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Number lists as a list table defines them: the labels of list paragraphs are built from the
// definitions, as word processors show them, rather than taken from the text a producer wrote
// for readers that know no lists.
namespace rtf::detail {

enum class NumberStyle : std::uint8_t {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetter,
    LowerLetter,
    DecimalZero, // 01, 02 …
    Bullet,
    None,
};

// \levelnfc: the styles word processors number with; the rest are read as decimal.
NumberStyle numberStyleOf(int levelNfc);

// The number as a style writes it; a bullet or no number is empty.
QString numberText(NumberStyle style, qint64 value);

// A bullet of a level: the three the office suites write for bullets in their text, one level
// after another. A list's own bullet is often a picture font's character this editor cannot
// show.
QChar bulletOfLevel(int level);

constexpr int kListLevels = 9;
constexpr std::size_t kMaxLevelText = 255; // the most a level text's length can give
// Word processors start numbers at most here.
constexpr int kMaxListNumber = 32767;
// Longer labels are cut: a small file must not give every paragraph a page of label.
constexpr qsizetype kMaxLabel = 100;

struct ListLevel
{
    NumberStyle style = NumberStyle::Decimal;
    int start = 0;       // without \levelstartat, as word processors read it
    int follow = 0;      // \levelfollow: 0 a tab, 1 a space, 2 nothing
    bool restart = true; // \levelnorestart clears it
    // \leveltext after its length; once settled, its characters below kListLevels stand for
    // the number of the level they name, and it has no other control characters.
    std::u16string text;
    std::vector<std::uint8_t> placeholders; // \levelnumbers: 1-based places in the text
};

// Marks the level text's places of numbers in the text itself, so that making a label costs
// the length of the text whatever the number of places given.
void settle(ListLevel &level);

struct ListDefinition
{
    int id = 0; // \listid
    std::vector<ListLevel> levels;
};

// \listoverride: a list as its paragraphs name it (\lsN), with formats or start values of its
// own for some levels.
struct ListOverride
{
    int list = 0;   // \listid
    int number = 0; // \ls
    std::array<std::optional<ListLevel>, kListLevels> formats;
    std::array<std::optional<int>, kListLevels> starts;
};

// The lists of a document and their counters while its paragraphs are numbered in order.
class ListTable
{
public:
    void add(ListDefinition list);
    void add(ListOverride override);
    bool empty() const { return m_overrides.empty(); }

    // The label of the next paragraph of list \lsN at the level: its text and what follows it.
    // nullopt when the document defines no such list.
    std::optional<QString> next(int override, int level);

private:
    struct Counters
    {
        std::array<qint64, kListLevels> values{};
        std::array<bool, kListLevels> started{};
    };
    std::vector<ListDefinition> m_lists;
    std::unordered_map<int, std::size_t> m_listById;
    std::unordered_map<int, ListOverride> m_overrides;
    // Overrides of one list continue each other's numbers, by list; one that starts a level
    // anew counts on its own, by override.
    std::unordered_map<int, Counters> m_listCounters;
    std::unordered_map<int, Counters> m_overrideCounters;
};

} // namespace rtf::detail
