// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "RtfWords.h"

#include "ListNumbers.h"
#include "Picture.h"

#include <string>
#include <unordered_map>

namespace rtf::detail {

namespace {

using Table = std::unordered_map<std::string_view, WordInfo>;

// Adds every blank-separated name of the list with the same meaning.
void add(Table &table, std::string_view names, Word word, int value = 0)
{
    // Peels one name off the front per turn until nothing is left. For "li lin" the first turn
    // takes "li" and leaves "lin"; the second finds no blank, takes the rest and ends the loop.
    while (!names.empty()) {
        const std::size_t blank = names.find(' ');
        const std::string_view name = names.substr(0, blank);
        // Doubled or trailing blanks give an empty name, which is passed over. A name already in
        // the table keeps its first meaning, so the order of the calls decides if a word is ever
        // listed twice.
        if (!name.empty() && !table.count(name)) {
            table[name] = WordInfo{word, value};
        }
        // The last name needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would never end.
        names = blank == std::string_view::npos ? std::string_view() : names.substr(blank + 1);
    }
}

// Scoped enums do not convert to int by themselves. The number means something only together with
// the Word beside it, so whoever reads it must turn it back into the enum used here.
template<typename Enum>
int of(Enum value)
{
    return int(value);
}

// The keys are views, not copies of the names. That holds because each name comes from a string
// literal, which lives as long as the program; a name built at run time would leave a dangling
// key.
Table makeTable()
{
    Table t;
    // These four words imply their code page by name, so it is stored as the value. \ansicpg and
    // \cpg carry the page as their own number and keep the value 0 here.
    add(t, "ansi", Word::CodePage, 1252);
    add(t, "mac", Word::CodePage, 10000);
    add(t, "pc", Word::CodePage, 437);
    add(t, "pca", Word::CodePage, 850);
    add(t, "ansicpg", Word::AnsiCodePage);
    add(t, "deff", Word::DefaultFont);
    add(t, "fonttbl", Word::FontTable);
    add(t, "colortbl", Word::ColorTable);
    add(t, "fcharset", Word::FontCharset);
    add(t, "cpg", Word::FontCodePage);
    add(t, "red", Word::ColorComponent, 0);
    add(t, "green", Word::ColorComponent, 1);
    add(t, "blue", Word::ColorComponent, 2);
    add(t, "pict", Word::Pict);
    add(t, "shppict", Word::ShapePicture);
    add(t, "nonshppict", Word::NonShapePicture);
    add(t, "shpinst", Word::ShapeInstructions);
    add(t, "shprslt", Word::ShapeResult);
    add(t, "sp", Word::ShapeProperty);
    add(t, "sn", Word::ShapeName);
    add(t, "sv", Word::ShapeValue);
    add(t, "upr", Word::UnicodeAlternative);
    add(t, "ud", Word::UnicodeDestination);

    // Some producers star the field result; it is the text the field shows.
    add(t, "field fldrslt", Word::Group);
    add(t, "fldinst", Word::Instruction);
    add(t, "listtext pntext", Word::ListText);
    add(t, "chftn", Word::FootnoteNumber);
    add(t, "footnote", Word::Footnote);
    add(t, "ftnnar", Word::NoteStyle, of(NumberStyle::Decimal));
    add(t, "ftnnalc", Word::NoteStyle, of(NumberStyle::LowerLetter));
    add(t, "ftnnauc", Word::NoteStyle, of(NumberStyle::UpperLetter));
    add(t, "ftnnrlc", Word::NoteStyle, of(NumberStyle::LowerRoman));
    add(t, "ftnnruc", Word::NoteStyle, of(NumberStyle::UpperRoman));
    add(t, "ftnnchi", Word::NoteStyle, of(NumberStyle::Bullet));
    // Endnote words reuse the footnote meanings with kEndnote added, so one handler can serve
    // both. The sum can be split again only while the enum values stay below 0x100: for
    // \aftnrestart, NoteRestart::Section is 1 and the stored value is 0x101.
    add(t, "aftnnar", Word::NoteStyle, of(NumberStyle::Decimal) + kEndnote);
    add(t, "aftnnalc", Word::NoteStyle, of(NumberStyle::LowerLetter) + kEndnote);
    add(t, "aftnnauc", Word::NoteStyle, of(NumberStyle::UpperLetter) + kEndnote);
    add(t, "aftnnrlc", Word::NoteStyle, of(NumberStyle::LowerRoman) + kEndnote);
    add(t, "aftnnruc", Word::NoteStyle, of(NumberStyle::UpperRoman) + kEndnote);
    add(t, "aftnnchi", Word::NoteStyle, of(NumberStyle::Bullet) + kEndnote);
    add(t, "ftnstart", Word::NoteStart, 0);
    add(t, "aftnstart", Word::NoteStart, kEndnote);
    add(t, "ftnrstcont", Word::NoteRestart, of(NoteRestart::Continuous));
    add(t, "ftnrestart", Word::NoteRestart, of(NoteRestart::Section));
    add(t, "ftnrstpg", Word::NoteRestart, of(NoteRestart::Page));
    add(t, "aftnrstcont", Word::NoteRestart, of(NoteRestart::Continuous) + kEndnote);
    add(t, "aftnrestart", Word::NoteRestart, of(NoteRestart::Section) + kEndnote);
    add(t, "sbknone sbkcol", Word::SectionBreak, 0);
    // \sectd resets a section to its defaults, and the default break starts a new page, so it
    // belongs with the page-starting words.
    add(t, "sbkpage sbkeven sbkodd sectd", Word::SectionBreak, 1);
    add(t, "listtable", Word::ListTable);
    add(t, "listoverridetable", Word::ListOverrideTable);
    add(t, "list", Word::List);
    add(t, "listoverride", Word::ListOverride);
    add(t, "listlevel", Word::ListLevel);
    add(t, "lfolevel", Word::ListOverrideLevel);
    add(t, "leveltext", Word::LevelText);
    add(t, "levelnumbers", Word::LevelNumbers);
    add(t, "listid", Word::ListId);
    // Both spellings set the same property, so the reader sees no difference between them.
    add(t, "levelnfc levelnfcn", Word::LevelProperty, of(LevelProperty::Style));
    add(t, "levelstartat", Word::LevelProperty, of(LevelProperty::StartAt));
    add(t, "levelfollow", Word::LevelProperty, of(LevelProperty::Follow));
    add(t, "levelnorestart", Word::LevelProperty, of(LevelProperty::NoRestart));
    add(t, "listoverridestartat", Word::LevelProperty, of(LevelProperty::OverrideStartAt));
    add(t, "listoverrideformat", Word::LevelProperty, of(LevelProperty::OverrideFormat));
    add(t, "ls", Word::ListNumber);
    add(t, "ilvl", Word::ListLevelNumber);
    add(t, "pn", Word::OldNumbering);
    add(t, "pntxtb", Word::OldNumberingText, 0);
    add(t, "pntxta", Word::OldNumberingText, 1);
    add(t, "pnlvlblt", Word::OldNumberingKind, of(OldNumberingKind::Bullet));
    add(t, "pnlvlbody pnlvl", Word::OldNumberingKind, of(OldNumberingKind::Body));
    add(t, "pnlvlcont", Word::OldNumberingKind, of(OldNumberingKind::Continue));
    // Ordinals and numbers spelled out as words are folded into plain decimal: a list counted
    // "First, Second" is treated as 1, 2.
    add(t, "pndec pnord pnordt pncard pncnum", Word::OldNumberingStyle, of(NumberStyle::Decimal));
    add(t, "pnucrm", Word::OldNumberingStyle, of(NumberStyle::UpperRoman));
    add(t, "pnlcrm", Word::OldNumberingStyle, of(NumberStyle::LowerRoman));
    add(t, "pnucltr", Word::OldNumberingStyle, of(NumberStyle::UpperLetter));
    add(t, "pnlcltr", Word::OldNumberingStyle, of(NumberStyle::LowerLetter));
    add(t, "pnstart", Word::OldNumberingStart);

    add(t, "plain", Word::Plain);
    add(t, "b", Word::Toggle, of(Toggle::Bold));
    add(t, "i", Word::Toggle, of(Toggle::Italic));
    // Every underline variant becomes the one Underline toggle; whether the line was double,
    // dotted or wavy is not kept.
    add(t, "ul uld uldb ulw ulwave uldash uldashd uldashdd ulth ulthd ulthdash ulhwave ululdbwave",
        Word::Toggle, of(Toggle::Underline));
    add(t, "strike striked", Word::Toggle, of(Toggle::Strike));
    add(t, "v", Word::Toggle, of(Toggle::Hidden));
    add(t, "ulnone", Word::UnderlineNone);
    add(t, "f", Word::FontNumber);
    add(t, "fs", Word::FontSize);
    add(t, "cf", Word::Colour, of(ColourSlot::Fore));
    // Three words can colour the background of text, and each has its own slot so that they can be
    // told apart. The writer puts out both \highlight and \cb with the same colour index.
    add(t, "highlight", Word::Colour, of(ColourSlot::Highlight));
    add(t, "chcbpat", Word::Colour, of(ColourSlot::Shading));
    add(t, "cb", Word::Colour, of(ColourSlot::Back));
    add(t, "super", Word::Vertical, 1);
    add(t, "sub", Word::Vertical, -1);
    add(t, "nosupersub", Word::Vertical, 0);
    add(t, "up", Word::Raise, 1);
    add(t, "dn", Word::Raise, -1);

    add(t, "pard", Word::Pard);
    add(t, "ql", Word::Alignment, of(Align::Left));
    add(t, "qr", Word::Alignment, of(Align::Right));
    add(t, "qc", Word::Alignment, of(Align::Center));
    // Distributed text is treated as justified, and the writer has only \qj for it, so \qd does
    // not survive a save.
    add(t, "qj qd", Word::Alignment, of(Align::Justify));
    add(t, "li lin", Word::Indent, of(Indent::Left));
    add(t, "ri rin", Word::Indent, of(Indent::Right));
    add(t, "fi", Word::Indent, of(Indent::First));

    add(t, "par", Word::Par);
    add(t, "sb", Word::Spacing, 0);
    add(t, "sa", Word::Spacing, 1);
    add(t, "tx", Word::TabStop);
    // These numbers must equal the QTextOption::TabType values: left 0, right 1, centre 2,
    // delimiter 3. Right comes before centre, which is easy to swap by mistake.
    add(t, "tql", Word::TabKind, 0);
    add(t, "tqr", Word::TabKind, 1);
    add(t, "tqc", Word::TabKind, 2);
    add(t, "tqdec", Word::TabKind, 3);
    add(t, "intbl", Word::InTable);

    add(t, "cell", Word::Cell);
    add(t, "row", Word::Row);
    add(t, "nestcell", Word::NestedCell);
    add(t, "nestrow", Word::NestedRow);
    add(t, "nesttableprops", Word::NestedRowDefinition);
    add(t, "trowd", Word::RowDefaults);
    add(t, "cellx", Word::CellBoundary);
    add(t, "clmgf", Word::CellMerge, of(CellMerge::First));
    add(t, "clmrg", Word::CellMerge, of(CellMerge::Merged));
    add(t, "clvmgf", Word::CellMerge, of(CellMerge::VerticalFirst));
    add(t, "clvmrg", Word::CellMerge, of(CellMerge::VerticalMerged));
    add(t, "sect", Word::Section);
    add(t, "page", Word::Page);
    add(t, "u", Word::Unicode);
    add(t, "uc", Word::UnicodeSkip);
    // Each of these characters fits in one UTF-16 unit, which a single value can hold; one beyond
    // U+FFFF would not fit. \line maps to U+2028, the same character the writer turns back into
    // \line.
    const std::pair<std::string_view, char16_t> characters[] = {
        {"line", u'\u2028'},    {"tab", u'\t'},           {"emdash", u'\u2014'},
        {"endash", u'\u2013'},  {"emspace", u'\u2003'},   {"enspace", u'\u2002'},
        {"qmspace", u'\u2005'}, {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"zwj", u'\u200D'},     {"zwnj", u'\u200C'},      {"ltrmark", u'\u200E'},
        {"rtlmark", u'\u200F'},
    };
    // The unit widens to int without loss, so \emdash is stored as 0x2014.
    for (const auto &[name, character] : characters) {
        add(t, name, Word::Character, character);
    }

    add(t, "pngblip", Word::PictureKind, of(PictureLabel::Png));
    add(t, "jpegblip", Word::PictureKind, of(PictureLabel::Jpeg));
    add(t, "emfblip", Word::PictureKind, of(PictureLabel::Emf));
    add(t, "wmetafile", Word::PictureKind, of(PictureLabel::Wmf));
    add(t, "dibitmap", Word::PictureKind, of(PictureLabel::Dib));
    add(t, "wbitmap", Word::PictureKind, of(PictureLabel::Ddb));
    // These formats still get a label, so their data is recognised as a picture of another kind
    // and not left unlabelled.
    add(t, "macpict pmmetafile", Word::PictureKind, of(PictureLabel::Other));
    // The goal sizes are the size to show, in twips, while \picw and \pich give the picture's own
    // size. The writer puts out both pairs, so they need separate values.
    add(t, "picwgoal", Word::PictureSize, of(PictureSize::GoalWidth));
    add(t, "pichgoal", Word::PictureSize, of(PictureSize::GoalHeight));
    add(t, "picscalex", Word::PictureSize, of(PictureSize::ScaleX));
    add(t, "picscaley", Word::PictureSize, of(PictureSize::ScaleY));
    add(t, "picw", Word::PictureSize, of(PictureSize::Width));
    add(t, "pich", Word::PictureSize, of(PictureSize::Height));

    // Headers and footers are read aside: the editor has no place for them, so their text is
    // shown only when the body has none.
    add(t, "header headerl headerr headerf footer footerl footerr footerf", Word::Aside);
    // Footnotes, field instructions, styles, lists, document information, embedded object data
    // and the like are not document text.
    add(t,
        "stylesheet info revtbl rsidtbl xmlnstbl filetbl "
        "pgdsctbl pgdsc themedata colorschememapping datastore latentstyles mmathPr mmath "
        "objdata objclass objname oleclsid template generator txe xe tc fldtype "
        "formfield datafield ffname bkmkstart bkmkend annotation atnid atnauthor atnref atndate "
        "do shptxt pnseclvl listpicture userprops docvar author operator title "
        "subject keywords comment doccomm company category manager hlinkbase creatim revtim "
        "printim buptim fchars lchars pgptbl protusertbl wgrffmtfilter ftnsep ftnsepc ftncn "
        "aftnsep aftnsepc aftncn background falt panose fname picprop blipuid "
        "passwordhash htmltag mhtmltag",
        Word::SkipDestination);
    return t;
}

} // namespace

// Expects the bare word, without the backslash or the number that follows it, and matches case
// exactly. For \fs24 the name is "fs"; "fs24" would not be found.
WordInfo lookUpWord(std::string_view name)
{
    // Built on the first call and only read afterwards. C++ guarantees that the initialisation
    // runs once even if several threads arrive together.
    static const Table table = makeTable();
    const auto found = table.find(name);
    // A word that is not listed comes back as Word::Unknown with value 0, so callers need no
    // separate check for a failed search.
    return found == table.end() ? WordInfo{} : found->second;
}

} // namespace rtf::detail
