// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "ListNumbers.h"

#include <algorithm>

namespace rtf::detail {

namespace {

// Beyond this a letter number would repeat its letter more often than anyone reads: such
// numbers are written in digits.
constexpr qint64 kMaxLetterRepeats = 30;

// Greedy from the largest worth down: 1994 takes m, cm, xc and iv. Zero and below give empty text;
// numberText passes in 1 to 3999.
QString roman(qint64 value, bool upper)
{
    // Must stay in falling order with the subtractive pairs in place: with "i" ahead of "iv", 4
    // would come out as iiii.
    static const std::pair<int, const char *> parts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    QString text;
    for (const auto &[worth, digits] : parts) {
        for (; value >= worth; value -= worth) {
            text += QLatin1String(digits);
        }
    }
    return upper ? text.toUpper() : text;
}

} // namespace

NumberStyle numberStyleOf(int levelNfc)
{
    switch (levelNfc) {
    case 1:
        return NumberStyle::UpperRoman;
    case 2:
        return NumberStyle::LowerRoman;
    case 3:
        return NumberStyle::UpperLetter;
    case 4:
        return NumberStyle::LowerLetter;
    case 22:
        return NumberStyle::DecimalZero;
    case 23:
        return NumberStyle::Bullet;
    case 255:
        return NumberStyle::None;
    default:
        return NumberStyle::Decimal;
    }
}

// A style that cannot write the value breaks out to the plain digits at the end, so a roman 0
// reads "0" and 4000 reads "4000".
QString numberText(NumberStyle style, qint64 value)
{
    switch (style) {
    case NumberStyle::Bullet:
    case NumberStyle::None:
        return QString();
    case NumberStyle::UpperRoman:
    case NumberStyle::LowerRoman:
        // Roman numerals have no zero and stop at 3999.
        if (value >= 1 && value <= 3999) {
            return roman(value, style == NumberStyle::UpperRoman);
        }
        break;
    case NumberStyle::UpperLetter:
    case NumberStyle::LowerLetter:
        // A, …, Z, AA, …, ZZ, AAA: the letter repeated once more every 26.
        if (value >= 1 && (value - 1) / 26 < kMaxLetterRepeats) {
            // 28 gives (28 - 1) / 26 + 1 = 2 copies of letter 27 % 26 = 1, so BB. 780 is the last
            // in letters, thirty Zs; 781 is written in digits.
            const QChar letter(
                char16_t((style == NumberStyle::UpperLetter ? u'A' : u'a') + (value - 1) % 26));
            return QString(qsizetype((value - 1) / 26 + 1), letter);
        }
        break;
    case NumberStyle::DecimalZero:
        if (value >= 0 && value < 10) {
            return QLatin1Char('0') + QString::number(value);
        }
        break;
    case NumberStyle::Decimal:
        break;
    }
    return QString::number(value);
}

QChar bulletOfLevel(int level)
{
    static const char16_t bullets[] = {u'\u2022', u'\u25E6', u'\u25AA'};
    return QChar(bullets[std::max(level, 0) % 3]);
}

// Call it once for a level: it clears the placeholders, so a second call would find no place
// marked and drop the level numbers from the text. Places are 1-based, and those outside the text
// are passed over.
void settle(ListLevel &level)
{
    std::array<bool, kMaxLevelText> number{};
    for (const std::uint8_t place : level.placeholders) {
        if (place >= 1 && place <= number.size()) {
            number[place - 1] = true;
        }
    }
    std::u16string text;
    for (std::size_t i = 0; i < level.text.size() && i < kMaxLevelText; ++i) {
        const char16_t c = level.text[i];
        if ((number[i] && c < kListLevels) || c >= 0x20) {
            text += c;
        }
    }
    level.text = std::move(text);
    level.placeholders.clear();
}

// The map holds an index, not a pointer, because the vector moves its lists as it grows. With a
// repeated id the first list stays the one found.
void ListTable::add(ListDefinition list)
{
    m_listById.try_emplace(list.id, m_lists.size());
    m_lists.push_back(std::move(list));
}

void ListTable::add(ListOverride override)
{
    const int number = override.number;
    m_overrides.try_emplace(number, std::move(override));
}

// Goes from the override number to the override, then to its list by id. Each call counts the
// level one further, so call it once per paragraph, in document order. An empty string means a
// known list with no label; nullopt means no such list.
std::optional<QString> ListTable::next(int number, int level)
{
    const auto found = m_overrides.find(number);
    if (found == m_overrides.end()) {
        return std::nullopt;
    }
    const ListOverride &override = found->second;
    const auto list = m_listById.find(override.list);
    if (list == m_listById.end()) {
        return std::nullopt;
    }
    const ListDefinition &definition = m_lists[list->second];
    // The override's own format of a level wins over the list's; null when neither gives one.
    auto format = [&](int at) -> const ListLevel * {
        if (override.formats[std::size_t(at)]) {
            return &*override.formats[std::size_t(at)];
        }
        return std::size_t(at) < definition.levels.size() ? &definition.levels[std::size_t(at)]
                                                          : nullptr;
    };
    level = std::clamp(level, 0, kListLevels - 1);
    const ListLevel *own = format(level);
    if (!own) {
        return QString();
    }
    auto startOf = [&](int at, const ListLevel *format) -> qint64 {
        const std::optional<int> &start = override.starts[std::size_t(at)];
        return start ? *start : format ? format->start : 0;
    };
    // One start value on any level is enough to give the override its own counters for all levels.
    const bool restarts = std::any_of(override.starts.begin(), override.starts.end(),
                                      [](const std::optional<int> &start) { return bool(start); });
    Counters &counters = restarts ? m_overrideCounters[number] : m_listCounters[definition.id];
    const auto at = std::size_t(level);
    // The first paragraph of a level shows the start value itself; later ones add 1. With start 3
    // the labels run 3, 4, 5.
    counters.values[at] = counters.started[at] ? counters.values[at] + 1 : startOf(level, own);
    counters.started[at] = true;
    // A number of a level counts again from its start after each number of a level above it.
    for (int deeper = level + 1; deeper < kListLevels; ++deeper) {
        const ListLevel *below = format(deeper);
        if (!below || below->restart) {
            counters.started[std::size_t(deeper)] = false;
        }
    }

    QString label;
    if (own->style == NumberStyle::Bullet) {
        label = bulletOfLevel(level);
    } else {
        for (std::size_t i = 0; i < own->text.size() && label.size() < kMaxLabel; ++i) {
            const char16_t c = own->text[i];
            if (c < kListLevels) {
                const ListLevel *named = format(c);
                // A level not counted yet shows its start value without being marked as started,
                // so its own first paragraph still gets that same number.
                const qint64 value = counters.started[c] ? counters.values[c] : startOf(c, named);
                label += numberText(named ? named->style : NumberStyle::Decimal, value);
            } else {
                label += QChar(c);
            }
        }
        label.truncate(kMaxLabel);
    }
    // An empty label gets no tab or space either, so the paragraph begins at its own text.
    if (!label.isEmpty()) {
        if (own->follow == 0) {
            label += QLatin1Char('\t');
        } else if (own->follow == 1) {
            label += QLatin1Char(' ');
        }
    }
    return label;
}

} // namespace rtf::detail
