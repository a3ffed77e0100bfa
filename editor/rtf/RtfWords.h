// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <cstdint>
#include <string_view>

namespace rtf::detail {

// What a control word does for the reader. Words of one kind share a handler; the value says
// which code page, toggle, colour, alignment, indent, character or picture property it is.
enum class Word : std::uint8_t {
    Unknown,
    Group,           // a group read like the text around it: a field and its result
    Instruction,     // \fldinst: a field instruction, read for the fields the reader shows
    ListText,        // the number or bullet of a list paragraph, as text
    FootnoteNumber,  // \chftn
    Footnote,        // \footnote: skipped, but an endnote's mark is numbered as one
    NoteStyle,       // value: NumberStyle (Bullet: *, †, ‡, §), + kEndnote for endnotes
    NoteStart,       // value: 0 footnotes, kEndnote endnotes
    NoteRestart,     // value: NoteRestart, + kEndnote for endnotes
    SectionBreak,    // value: 1 when the next section starts a page
    SkipDestination, // a destination whose content is not document text
    Aside,           // headers and footers
    CodePage,        // \ansi \mac \pc \pca: value = code page
    AnsiCodePage,
    DefaultFont,
    FontTable,
    ColorTable,
    FontCharset,
    FontCodePage,
    ColorComponent, // value: 0 red, 1 green, 2 blue
    Pict,
    ShapePicture,
    NonShapePicture,
    ShapeInstructions,
    ShapeResult,
    ShapeProperty,
    ShapeName,
    ShapeValue,
    UnicodeAlternative,
    UnicodeDestination,
    Plain,
    Toggle, // value: Toggle
    UnderlineNone,
    FontNumber,
    FontSize,
    Colour,   // value: ColourSlot
    Vertical, // value: 1 superscript, -1 subscript, 0 neither
    Raise,    // \up, \dn: value 1 up, -1 down, by half points
    Pard,
    Spacing, // value: 0 before, 1 after the paragraph
    TabStop, // \tx
    TabKind, // value: QTextOption::TabType of the next \tx
    InTable,
    Alignment, // value: Align
    Indent,    // value: Indent
    Par,
    Character, // value: the UTF-16 unit
    Cell,
    Row,
    NestedCell,
    NestedRow,
    NestedRowDefinition, // \nesttableprops: the row of a table inside a cell
    RowDefaults,         // \trowd
    CellBoundary,        // \cellx
    CellMerge,           // value: CellMerge
    Section,
    Page,
    Unicode,
    UnicodeSkip,
    PictureKind, // value: PictureLabel
    PictureSize, // value: PictureSize
    // The list table and the paragraphs that name its lists.
    ListTable,
    ListOverrideTable,
    List,
    ListOverride,
    ListLevel,
    ListOverrideLevel, // \lfolevel
    LevelText,
    LevelNumbers,
    ListId,
    LevelProperty,   // value: LevelProperty
    ListNumber,      // \ls
    ListLevelNumber, // \ilvl
    // Numbering as word processors wrote it before list tables.
    OldNumbering,      // \pn
    OldNumberingText,  // value: 0 \pntxtb before the number, 1 \pntxta after it
    OldNumberingKind,  // value: OldNumberingKind
    OldNumberingStyle, // value: NumberStyle
    OldNumberingStart, // \pnstart
};

// Added to a footnote word's value when it is about endnotes.
constexpr int kEndnote = 0x100;
enum class NoteRestart : std::uint8_t { Continuous, Section, Page };

enum class OldNumberingKind : std::uint8_t { None, Bullet, Body, Continue };

enum class LevelProperty : std::uint8_t {
    Style,     // \levelnfc
    StartAt,   // \levelstartat
    Follow,    // \levelfollow
    NoRestart, // \levelnorestart
    OverrideStartAt,
    OverrideFormat,
};

enum class Toggle : std::uint8_t { Bold, Italic, Underline, Strike, Hidden };
enum class ColourSlot : std::uint8_t { Fore, Highlight, Shading, Back };
enum class Align : std::uint8_t { Left, Right, Center, Justify };
enum class Indent : std::uint8_t { Left, Right, First };
enum class CellMerge : std::uint8_t { First, Merged, VerticalFirst, VerticalMerged };
enum class PictureSize : std::uint8_t { GoalWidth, GoalHeight, ScaleX, ScaleY, Width, Height };

struct WordInfo
{
    Word word = Word::Unknown;
    int value = 0;
};

WordInfo lookUpWord(std::string_view name);

} // namespace rtf::detail
