// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The reader: one pass over the tokens into a list of paragraphs and runs, then one pass that
// builds the document, so that a rejected file never touches the document.

#include "CodePage.h"
#include "ListNumbers.h"
#include "Picture.h"
#include "Rtf.h"
#include "RtfWords.h"
#include "Tokenizer.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

using namespace detail;

constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;   // 1638 pt, the largest size word processors offer
constexpr int kMaxIndentTwips = 31680; // 22 inches, wider than any page
constexpr int kTwipsPerPixel = 15;     // 1440 twips an inch, 96 pixels an inch
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxSpacingTwips = 31680;
constexpr std::size_t kMaxTabStops = 64;
// A row wider than this many distinct cell edges is laid out one column a cell.
constexpr std::size_t kMaxTableColumns = 64;
constexpr std::size_t kMaxRowCells = 1000;
constexpr qint64 kMaxTableCells = 1'000'000;
// Deeper groups still count, but share the state of the deepest kept one: memory stays bounded
// however deep a file nests.
constexpr std::size_t kMaxDepth = 1000;
constexpr std::size_t kMaxOldNumberings = 1'000'000;
// Field instructions are read this far: the ones the reader acts on are short.
constexpr qsizetype kMaxInstruction = 256;

enum class Dest : std::uint8_t {
    Text,
    FontTable,
    ColorTable,
    Picture,
    ShapeInstructions,  // \*\shpinst: only the picture property matters
    ShapeName,          // \sn: the property's name
    ShapeValue,         // \sv of the picture property: holds a \pict
    UnicodeAlternative, // \upr: the ANSI twin is dropped, the \*\ud part is read
    ListTable,
    ListOverrideTable,
    ListDefinition,
    ListOverride,
    ListOverrideLevel,
    ListLevel,
    LevelText,
    LevelNumbers,
    OldNumbering,     // \pn: the numbering of one paragraph
    OldNumberingText, // its text before or after the number
    FieldInstruction, // \fldinst: kept for the fields the reader shows itself
};

struct CharState
{
    int font = -1; // -1: the document's default font
    int halfPoints = kDefaultHalfPoints;
    int fore = 0; // colour table index, 0 = automatic
    // Producers write the background three ways; when several are given, the highlight wins.
    int highlight = 0;
    int shading = 0; // \chcbpat
    int back = 0;    // \cb
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    std::int8_t vertical = 0; // 1 superscript, -1 subscript

    bool operator==(const CharState &) const = default;
};

struct TabStop
{
    int position = 0;      // twips
    std::uint8_t kind = 0; // QTextOption::TabType

    bool operator==(const TabStop &) const = default;
};

struct ParaState
{
    Align align = Align::Left;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    int before = 0; // \sb, twips
    int after = 0;  // \sa
    bool inTable = false;
    int list = -1; // \ls: the list override it belongs to, -1 none
    int level = 0;
    int oldNumbering = -1; // \pn: in m_oldNumberings
    std::vector<TabStop> tabs;

    bool operator==(const ParaState &) const = default;
};

// A row's cells as its definition gives them: the right edge of each, and how it merges.
struct CellDefinition
{
    int right = 0;           // twips from the row's left edge
    bool mergedLeft = false; // \clmrg: part of the cell before it
    bool mergedUp = false;   // \clvmrg: part of the cell above it
};

using RowDefinition = std::vector<CellDefinition>;

// Documents use few distinct formats: each is made once and shared by its runs.
struct StateHash
{
    std::size_t operator()(const CharState &s) const noexcept
    {
        std::size_t h = std::hash<int>()(s.font);
        for (const int part :
             {s.halfPoints, s.fore, s.highlight, s.shading, s.back,
              int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.strike) << 3
                  | int(s.hidden) << 4 | (s.vertical + 1) << 5}) {
            h = h * 1000003 ^ std::hash<int>()(part);
        }
        return h;
    }
    std::size_t operator()(const ParaState &s) const noexcept
    {
        std::size_t h = std::hash<int>()(int(s.align));
        for (const int part : {s.left, s.right, s.first, s.before, s.after, int(s.inTable)}) {
            h = h * 1000003 ^ std::hash<int>()(part);
        }
        for (const TabStop &tab : s.tabs) {
            h = h * 1000003 ^ std::hash<int>()(tab.position * 4 + tab.kind);
        }
        return h;
    }
};

// How footnotes or endnotes are numbered, and how many marks had numbers since they started.
struct NoteNumbering
{
    NumberStyle style = NumberStyle::Decimal;
    int start = 1;
    NoteRestart restart = NoteRestart::Continuous;
    int count = 0;
};

// The character a SYMBOL field shows, when its result shows nothing.
struct FieldSymbol
{
    char16_t code = 0; // 0: no symbol
    bool unicode = false;
    int font = -1;
    int halfPoints = 0;
};

struct State
{
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    Dest uprDest = Dest::Text; // the destination an \upr group's \ud part returns to
    int uc = 1;
    bool ownsDest = false;  // this group started its destination
    bool aside = false;     // this group started a header or footer
    bool inShape = false;   // pictures here have a twin that must be dropped
    bool listText = false;  // the number or bullet of a list paragraph
    bool nestedRow = false; // the definition of a row inside a cell, not of the cell's own row

    // On a field's group once its instruction was read, with m_shown when its result began.
    FieldSymbol fieldSymbol;
    std::size_t fieldMark = 0;
};

struct Run
{
    CharState ch;
    QString text;
    int picture = -1;
    bool listText = false; // the producer's label of a list paragraph
};

struct Paragraph
{
    ParaState para;
    CharState end;
    std::vector<Run> runs;
    bool cellEnd = false; // the last paragraph of a table cell
    int row = -1;         // on the last cell of a row: its definition in m_rows
};

// Fonts whose bytes are pictures rather than letters of a code page.
enum class SymbolFont : std::uint8_t { None, Symbol, Other };

struct Font
{
    QString name;
    int codePage = 0; // 0: the document's
    SymbolFont symbol = SymbolFont::None;
    bool ansi = false; // \fcharset0
};

// A paragraph's numbering as \pn gives it.
struct OldNumbering
{
    OldNumberingKind kind = OldNumberingKind::None;
    NumberStyle style = NumberStyle::Decimal;
    int start = 1;
    QString before, after;

    bool operator==(const OldNumbering &) const = default;
};

struct Picture
{
    DecodedPicture decoded;
    QSizeF display;
};

struct PictureInProgress
{
    PictureLabel label = PictureLabel::Unknown;
    QByteArray data;
    int halfByte = -1;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    int width = 0; // \picw: of a metafile, in hundredths of a millimetre
    int height = 0;
};

bool on(const Token &token)
{
    return !token.hasParam || token.param != 0;
}

// Text as the document may hold it: no control characters, no characters that QTextDocument
// uses for its own structure, no lone surrogates.
void sanitize(QString &text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    auto clean = [](char16_t c) {
        return (c >= 0x20 || c == u'\t') && c != 0x7F && !(c >= 0xD800 && c <= 0xDFFF)
            && c != 0x2029 && c != 0xFFFC && c != 0xFFFE && c != 0xFFFF
            && !(c >= 0xFDD0 && c <= 0xFDEF);
    };
    while (i < size && clean(text[i].unicode())) {
        ++i;
    }
    if (i == size) {
        return;
    }
    QString result = text.left(i);
    result.reserve(size);
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (clean(c)) {
            result += QChar(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size
                   && QChar::isLowSurrogate(text[i + 1].unicode())) {
            result += QChar(c);
            result += text[++i];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            result += QChar(QChar::ReplacementCharacter);
        } else if (c == 0x2029) {
            result += QChar(QChar::LineSeparator);
        }
    }
    text = std::move(result);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexDigit(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

class Reader
{
public:
    explicit Reader(std::string_view data)
        : m_tokens(data)
    { }

    void parse();
    void build(QTextDocument &document) const;

private:
    void openGroup();
    // Returns false once the outermost group has closed.
    bool closeGroup();
    bool skipGroup();
    void endDestination();

    void word(const Token &token, bool ignorable);
    bool destinationWord(Word word, int value, bool ignorable);
    void textWord(const Token &token, const WordInfo &info);
    void fontTableWord(const Token &token, Word word);
    void rowDefinitionWord(const Token &token, const WordInfo &info);
    void pictureWord(const Token &token, const WordInfo &info);
    void listWord(const Token &token, const WordInfo &info);
    void endListLevel();
    void appendLevelText(char16_t c);

    void text(std::string_view bytes);
    void hexByte(unsigned char byte);
    void symbol(char c);
    void appendFontChar(char16_t c);
    void binary(std::string_view bytes);
    bool consumeFallback();

    // Runs and paragraphs.
    bool beginContent();
    void appendChar(char16_t c);
    void appendByte(unsigned char byte);
    void flushBytes();
    void flushRun();
    void endParagraph();
    // Gives a paragraph of a list its label as the list table defines it.
    void numberParagraph(Paragraph &paragraph);
    QString oldLabel(const OldNumbering &numbering);
    void endCell();
    void endRow();
    void finish();

    // Sends the output to the headers and footers, or back to the body.
    void swapAside();
    void commitFont();
    void finishPicture();
    FieldSymbol fieldSymbol() const;
    NoteNumbering &noteNumbering(int value) { return value & kEndnote ? m_endnotes : m_footnotes; }
    QString nextNoteLabel(NoteNumbering &notes);
    void noteMark();
    void markEndnote();
    void showFieldSymbol();
    int codePageOfFont(int font) const;
    SymbolFont symbolFont(int font) const;
    // The character a symbol font shows for a byte or a private-use character, or 0 when it is
    // read as any other.
    char16_t symbolChar(char16_t c) const;

    QTextCharFormat charFormat(const CharState &state) const;
    static QTextBlockFormat blockFormat(const ParaState &para);
    // Builds the table whose rows are the paragraphs [begin, end) at the cursor, which it leaves
    // in the block after the table.
    bool buildTable(
        QTextCursor &cursor, std::size_t begin, std::size_t end,
        const std::function<void(QTextCursor &, const Paragraph &, bool &)> &paragraph) const;
    // The end of the table that starts at paragraph begin: the paragraph after its last complete
    // row, or begin itself when no complete row starts there; and the end of the run of cell
    // paragraphs that starts there, complete rows or not.
    std::pair<std::size_t, std::size_t> tableEnd(std::size_t begin) const;

    Tokenizer m_tokens;
    mutable CodePageDecoder m_decoder; // caches its converters
    std::vector<State> m_stack;
    std::size_t m_overflow = 0;
    State m_state;
    int m_skip = 0; // fallback characters after \uN still to skip
    bool m_done = false;

    int m_documentCodePage = 1252;
    int m_defaultFont = 0; // \deff, font 0 when a file names none
    std::unordered_map<int, Font> m_fonts;
    std::vector<std::optional<QColor>> m_colors;

    // The font table entry being read.
    int m_fontNumber = -1;
    int m_fontCodePage = 0;
    bool m_fontSymbolCharset = false;
    bool m_fontAnsiCharset = false;
    std::string m_fontBytes;
    QString m_fontName;
    // The colour table entry being read.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    std::string m_shapeName;
    QString m_instruction;             // the field instruction being read
    QHash<QString, int> m_fontsByName; // case-folded, the first font of a name
    // Counts what reached the text, so that a field can tell whether its result showed anything.
    std::size_t m_shown = 0;
    bool m_alternativeTaken = false; // a picture was taken whose twin may follow
    PictureInProgress m_picture;
    std::vector<Picture> m_pictures;
    // Pixels all pictures of a document may have together, so that a small file cannot make
    // the editor decode and paint gigabytes.
    qint64 m_pixelBudget = 200'000'000;

    ListTable m_lists;
    ListDefinition m_list;          // the list definition being read
    ListOverride m_listOverride;    // the override being read
    ListLevel m_level;              // the level being read
    bool m_levelOfOverride = false; // it is an override's level format
    int m_overrideLevel = -1;       // the \lfolevel being read
    bool m_overrideStartAt = false;
    bool m_overrideFormat = false;
    std::vector<OldNumbering> m_oldNumberings;
    OldNumbering m_oldNumbering; // the one being read
    bool m_oldNumberingAfter = false;
    std::optional<qint64> m_oldNumber; // the last number given

    // Output.
    std::vector<Paragraph> m_paragraphs;
    Paragraph m_current;
    bool m_runOpen = false;
    CharState m_runState;
    bool m_runListText = false;
    int m_runCodePage = 1252;
    bool m_runSingleByte = true;
    SymbolFont m_runSymbol = SymbolFont::None;
    // Footnote and endnote marks, numbered as the document asks; pages are known only where
    // the document breaks them.
    NoteNumbering m_footnotes;
    NoteNumbering m_endnotes{NumberStyle::LowerRoman}; // as word processors number them
    bool m_pageBreak = false;                          // since the last mark
    bool m_sectionBreak = false;                       // since the last mark
    bool m_sectionStartsPage = true;
    std::optional<std::size_t> m_lastMark; // its run, while its paragraph is read
    QString m_runText;
    std::string m_pendingBytes; // bytes of a multi-byte code page, decoded together
    std::uint8_t m_tabKind = 0;
    RowDefinition m_rowDefinition;
    CellDefinition m_cellDefinition; // merges of the next \cellx
    std::vector<RowDefinition> m_rows;
    // The paragraphs of headers and footers, while the body's are in the members above.
    std::vector<Paragraph> m_asideParagraphs;
    Paragraph m_asideCurrent;
    bool m_inAside = false;
};

void Reader::parse()
{
    // \* marks a destination only right after an opening brace; elsewhere it means nothing.
    bool groupStart = false;
    bool ignorable = false;
    while (!m_done) {
        const Token token = m_tokens.next();
        const bool wasIgnorable = std::exchange(ignorable, false);
        const bool atGroupStart = std::exchange(groupStart, false);
        switch (token.type) {
        case TokenType::End:
            m_done = true;
            break;
        case TokenType::GroupOpen:
            m_skip = 0;
            openGroup();
            groupStart = true;
            break;
        case TokenType::GroupClose:
            m_skip = 0;
            if (!closeGroup()) {
                m_done = true;
            }
            break;
        case TokenType::Word:
            if (!consumeFallback()) {
                word(token, wasIgnorable);
            }
            break;
        case TokenType::Symbol:
            if (token.symbol == '*') {
                ignorable = atGroupStart;
            } else if (!consumeFallback()) {
                symbol(token.symbol);
            }
            break;
        case TokenType::Hex:
            if (!consumeFallback()) {
                hexByte(token.byte);
            }
            break;
        case TokenType::Text:
            text(token.text);
            break;
        case TokenType::Binary:
            if (!consumeFallback()) {
                binary(token.text);
            }
            break;
        }
    }
    finish();
}

void Reader::openGroup()
{
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_state);
    m_state.ownsDest = false;
    m_state.aside = false;
    m_state.fieldSymbol = FieldSymbol{};
}

bool Reader::closeGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_stack.empty()) {
        return false;
    }
    const bool instruction = m_state.ownsDest && m_state.dest == Dest::FieldInstruction;
    if (m_state.ownsDest) {
        endDestination();
    }
    if (m_state.aside) {
        swapAside();
    }
    if (m_state.fieldSymbol.code != 0) {
        showFieldSymbol();
    }
    m_state = m_stack.back();
    m_stack.pop_back();
    if (instruction) {
        // The field's own group: its result follows.
        m_state.fieldSymbol = fieldSymbol();
        m_state.fieldMark = m_shown;
    }
    return !m_stack.empty();
}

bool Reader::skipGroup()
{
    if (!m_tokens.skipGroup()) {
        m_done = true;
        return false;
    }
    if (m_overflow > 0) {
        --m_overflow;
    } else if (!m_stack.empty()) {
        if (m_state.aside) {
            swapAside();
        }
        m_state = m_stack.back();
        m_stack.pop_back();
        if (m_stack.empty()) {
            m_done = true;
        }
    }
    return true;
}

void Reader::endDestination()
{
    switch (m_state.dest) {
    case Dest::FontTable:
        commitFont();
        break;
    case Dest::Picture:
        finishPicture();
        break;
    case Dest::ListDefinition:
        m_lists.add(std::move(m_list));
        m_list = ListDefinition{};
        break;
    case Dest::ListOverride:
        m_lists.add(std::move(m_listOverride));
        m_listOverride = ListOverride{};
        break;
    case Dest::ListLevel:
        endListLevel();
        break;
    case Dest::OldNumbering:
        // A paragraph property, though written in a group of its own.
        // Paragraphs one after another mostly repeat the same numbering: it is kept once.
        if (m_oldNumberings.empty() || !(m_oldNumberings.back() == m_oldNumbering)) {
            m_oldNumberings.push_back(std::move(m_oldNumbering));
        }
        m_oldNumbering = OldNumbering{};
        if (!m_stack.empty()) {
            m_stack.back().para.oldNumbering = int(m_oldNumberings.size()) - 1;
        }
        break;
    default:
        break;
    }
}

void Reader::word(const Token &token, bool ignorable)
{
    const WordInfo info = lookUpWord(token.text);
    if (destinationWord(info.word, info.value, ignorable)) {
        return;
    }
    switch (m_state.dest) {
    case Dest::Text:
        textWord(token, info);
        break;
    case Dest::FontTable:
        fontTableWord(token, info.word);
        break;
    case Dest::ColorTable:
        if (info.word == Word::ColorComponent) {
            const int component = std::clamp(token.param, 0, 255);
            (info.value == 0 ? m_red : info.value == 1 ? m_green : m_blue) = component;
            m_colorGiven = true;
        }
        break;
    case Dest::Picture:
        pictureWord(token, info);
        break;
    case Dest::ShapeName:
    case Dest::ShapeInstructions:
    case Dest::ShapeValue:
    case Dest::UnicodeAlternative:
    case Dest::ListTable:
    case Dest::ListOverrideTable:
    case Dest::FieldInstruction:
        break;
    case Dest::ListDefinition:
    case Dest::ListOverride:
    case Dest::ListOverrideLevel:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::LevelNumbers:
        listWord(token, info);
        break;
    case Dest::OldNumbering:
        if (info.word == Word::OldNumberingKind) {
            m_oldNumbering.kind = OldNumberingKind(info.value);
        } else if (info.word == Word::OldNumberingStyle) {
            m_oldNumbering.style = NumberStyle(info.value);
        } else if (info.word == Word::OldNumberingStart) {
            m_oldNumbering.start = std::clamp(token.param, 0, kMaxListNumber);
        }
        break;
    case Dest::OldNumberingText:
        if (info.word == Word::Unicode) {
            QString &text = m_oldNumberingAfter ? m_oldNumbering.after : m_oldNumbering.before;
            const int value = token.param < 0 ? token.param + 65536 : token.param;
            if (value >= 0x20 && value <= 0xFFFF && text.size() < qsizetype(kMaxLevelText)) {
                text += QChar(char16_t(value));
            }
            m_skip = m_state.uc;
        } else if (info.word == Word::UnicodeSkip) {
            m_state.uc = std::clamp(token.param, 0, kMaxUnicodeSkip);
        }
        break;
    }
}

// Handles the words that start or end a destination; true when the word was one of them.
bool Reader::destinationWord(Word word, int value, bool ignorable)
{
    // The outermost group is the document itself: nothing may turn it into a skipped one.
    const bool nested = m_stack.size() > 1 || m_overflow > 0;
    auto enter = [this](Dest dest) {
        m_state.dest = dest;
        m_state.ownsDest = true;
    };
    const Dest dest = m_state.dest;
    switch (word) {
    case Word::SkipDestination:
        if (nested) {
            skipGroup();
            return true;
        }
        return false;
    case Word::Footnote:
        if (nested) {
            // \ftnalt first in the note makes it an endnote, numbered apart.
            if (m_tokens.nextIsWord("ftnalt")) {
                markEndnote();
            }
            skipGroup();
            return true;
        }
        return false;
    case Word::Aside:
        if (nested && dest == Dest::Text && !m_inAside) {
            m_state.aside = true;
            swapAside();
            return true;
        }
        if (nested) {
            skipGroup();
            return true;
        }
        return false;
    case Word::FontTable:
        if (nested && dest == Dest::Text) {
            enter(Dest::FontTable);
            m_fontNumber = -1;
            return true;
        }
        break;
    case Word::ColorTable:
        if (nested && dest == Dest::Text) {
            enter(Dest::ColorTable);
            m_colors.clear();
            m_colorGiven = false;
            return true;
        }
        break;
    case Word::ListText:
        if (nested && dest == Dest::Text) {
            m_state.listText = true;
            return true;
        }
        break;
    case Word::ListTable:
        if (nested && dest == Dest::Text) {
            enter(Dest::ListTable);
            return true;
        }
        break;
    case Word::ListOverrideTable:
        if (nested && dest == Dest::Text) {
            enter(Dest::ListOverrideTable);
            return true;
        }
        break;
    case Word::List:
        if (nested && dest == Dest::ListTable) {
            enter(Dest::ListDefinition);
            m_list = ListDefinition{};
            return true;
        }
        // Anywhere else a list is no text.
        if (nested) {
            skipGroup();
            return true;
        }
        break;
    case Word::ListOverride:
        if (nested && dest == Dest::ListOverrideTable) {
            enter(Dest::ListOverride);
            m_listOverride = ListOverride{};
            m_overrideLevel = -1;
            return true;
        }
        break;
    case Word::ListOverrideLevel:
        if (nested && dest == Dest::ListOverride) {
            enter(Dest::ListOverrideLevel);
            ++m_overrideLevel;
            m_overrideStartAt = false;
            m_overrideFormat = false;
            return true;
        }
        break;
    case Word::ListLevel:
        if (nested && (dest == Dest::ListDefinition || dest == Dest::ListOverrideLevel)) {
            enter(Dest::ListLevel);
            m_level = ListLevel{};
            m_levelOfOverride = dest == Dest::ListOverrideLevel;
            return true;
        }
        break;
    case Word::LevelText:
    case Word::LevelNumbers:
        if (nested && dest == Dest::ListLevel) {
            if (word == Word::LevelText) {
                enter(Dest::LevelText);
                m_level.text.clear();
            } else {
                enter(Dest::LevelNumbers);
                m_level.placeholders.clear();
            }
            return true;
        }
        break;
    case Word::OldNumbering:
        if (nested && dest == Dest::Text && m_oldNumberings.size() < kMaxOldNumberings) {
            enter(Dest::OldNumbering);
            m_oldNumbering = OldNumbering{};
            return true;
        }
        if (nested) {
            skipGroup();
            return true;
        }
        break;
    case Word::OldNumberingText:
        if (nested && dest == Dest::OldNumbering) {
            enter(Dest::OldNumberingText);
            m_oldNumberingAfter = bool(value);
            return true;
        }
        if (nested) {
            skipGroup();
            return true;
        }
        break;
    case Word::NestedRowDefinition:
        // Read, for some producers put the inner row's text in it too.
        if (nested && dest == Dest::Text) {
            m_state.nestedRow = true;
            return true;
        }
        break;
    case Word::Pict:
        if (nested && (dest == Dest::Text || dest == Dest::ShapeValue)) {
            enter(Dest::Picture);
            m_picture = PictureInProgress{};
            return true;
        }
        if (nested) {
            skipGroup();
            return true;
        }
        break;
    case Word::ShapePicture:
        if (nested && dest == Dest::Text) {
            m_state.inShape = true;
            return true;
        }
        break;
    case Word::NonShapePicture:
    case Word::ShapeResult:
        // The twin of a picture already taken, or the plain rendering of a shape whose
        // picture was taken: one of the two only.
        if (nested && std::exchange(m_alternativeTaken, false)) {
            skipGroup();
            return true;
        }
        return nested;
    case Word::ShapeInstructions:
        if (nested && dest == Dest::Text) {
            enter(Dest::ShapeInstructions);
            m_state.inShape = true;
            return true;
        }
        break;
    case Word::ShapeProperty:
        return dest == Dest::ShapeInstructions;
    case Word::ShapeName:
        if (dest == Dest::ShapeInstructions) {
            enter(Dest::ShapeName);
            m_shapeName.clear();
            return true;
        }
        break;
    case Word::ShapeValue:
        if (dest == Dest::ShapeInstructions) {
            if (m_shapeName == "pib") {
                enter(Dest::ShapeValue);
            } else {
                skipGroup();
            }
            return true;
        }
        break;
    case Word::Instruction:
        if (nested && dest == Dest::Text) {
            enter(Dest::FieldInstruction);
            m_instruction.clear();
            return true;
        }
        if (nested) {
            skipGroup();
            return true;
        }
        break;
    case Word::UnicodeAlternative:
        if (nested) {
            m_state.uprDest = dest;
            enter(Dest::UnicodeAlternative);
            return true;
        }
        break;
    case Word::UnicodeDestination:
        if (dest == Dest::UnicodeAlternative) {
            m_state.dest = m_state.uprDest;
            return true;
        }
        break;
    default:
        break;
    }
    if (ignorable && nested && word == Word::Unknown) {
        // \* marks a destination that a reader which does not know it must skip.
        skipGroup();
        return true;
    }
    return false;
}

void Reader::textWord(const Token &token, const WordInfo &info)
{
    CharState &ch = m_state.ch;
    ParaState &para = m_state.para;
    switch (info.word) {
    case Word::CodePage:
        m_documentCodePage = info.value;
        break;
    case Word::AnsiCodePage:
        if (token.hasParam && *codePageName(token.param)) {
            m_documentCodePage = token.param;
        }
        break;
    case Word::DefaultFont:
        if (token.hasParam) {
            m_defaultFont = token.param;
        }
        break;
    case Word::Plain:
        ch = CharState{};
        break;
    case Word::Toggle: {
        bool CharState::*const toggles[]
            = {&CharState::bold, &CharState::italic, &CharState::underline, &CharState::strike,
               &CharState::hidden};
        ch.*toggles[info.value] = on(token);
        break;
    }
    case Word::UnderlineNone:
        ch.underline = false;
        break;
    case Word::FontNumber:
        if (token.hasParam && token.param >= 0) {
            ch.font = token.param;
        }
        break;
    case Word::FontSize:
        if (token.hasParam && token.param > 0) {
            ch.halfPoints = std::min(token.param, kMaxHalfPoints);
        }
        break;
    case Word::Colour: {
        int CharState::*const colours[]
            = {&CharState::fore, &CharState::highlight, &CharState::shading, &CharState::back};
        ch.*colours[info.value] = std::max(token.param, 0);
        break;
    }
    case Word::Vertical:
        ch.vertical = std::int8_t(on(token) ? info.value : 0);
        break;
    case Word::Pard:
        para = ParaState{};
        break;
    case Word::Alignment:
        para.align = Align(info.value);
        break;
    case Word::Indent: {
        int ParaState::*const indents[] = {&ParaState::left, &ParaState::right, &ParaState::first};
        para.*indents[info.value] = token.param;
        break;
    }
    case Word::Par:
        endParagraph();
        break;
    case Word::Character:
        appendChar(char16_t(info.value));
        break;
    case Word::FootnoteNumber:
        noteMark();
        break;
    case Word::NoteStyle:
        noteNumbering(info.value).style = NumberStyle(info.value & ~kEndnote);
        break;
    case Word::NoteStart:
        if (token.hasParam) {
            noteNumbering(info.value).start = std::clamp(token.param, 0, kMaxListNumber);
        }
        break;
    case Word::NoteRestart:
        noteNumbering(info.value).restart = NoteRestart(info.value & ~kEndnote);
        break;
    case Word::SectionBreak:
        m_sectionStartsPage = info.value != 0;
        break;
    case Word::Raise:
        ch.vertical = std::int8_t(token.param > 0 ? info.value : 0);
        break;
    case Word::Spacing:
        (info.value == 0 ? para.before : para.after) = std::clamp(token.param, 0, kMaxSpacingTwips);
        break;
    case Word::TabKind:
        m_tabKind = std::uint8_t(info.value);
        break;
    case Word::TabStop:
        if (para.tabs.size() < kMaxTabStops && token.param > 0) {
            para.tabs.push_back({std::min(token.param, kMaxIndentTwips), m_tabKind});
        }
        m_tabKind = 0;
        break;
    case Word::InTable:
        para.inTable = true;
        break;
    case Word::ListNumber:
        para.list = token.hasParam && token.param >= 0 ? token.param : -1;
        break;
    case Word::ListLevelNumber:
        para.level = std::clamp(token.param, 0, kListLevels - 1);
        break;
    case Word::Cell:
        endCell();
        break;
    case Word::Row:
        endRow();
        break;
    case Word::NestedCell:
        // A table inside a cell is read as paragraphs of the cell around it.
        endParagraph();
        break;
    case Word::NestedRow:
        flushRun();
        if (!m_current.runs.empty()) {
            endParagraph();
        }
        break;
    case Word::Section:
    case Word::Page:
        if (m_runOpen || !m_current.runs.empty()) {
            endParagraph();
        }
        (info.word == Word::Page ? m_pageBreak : m_sectionBreak) = true;
        break;
    case Word::Unicode: {
        int value = token.param;
        if (value < 0) {
            value += 65536;
        }
        appendChar(token.hasParam && value >= 0 && value <= 0xFFFF ? char16_t(value) : u'\uFFFD');
        m_skip = m_state.uc;
        break;
    }
    case Word::UnicodeSkip:
        m_state.uc = std::clamp(token.param, 0, kMaxUnicodeSkip);
        break;
    case Word::RowDefaults:
    case Word::CellMerge:
    case Word::CellBoundary:
        if (!m_state.nestedRow) {
            rowDefinitionWord(token, info);
        }
        break;
    default:
        break;
    }
}

void Reader::rowDefinitionWord(const Token &token, const WordInfo &info)
{
    switch (info.word) {
    case Word::RowDefaults:
        m_rowDefinition.clear();
        m_cellDefinition = CellDefinition{};
        break;
    case Word::CellMerge:
        switch (CellMerge(info.value)) {
        case CellMerge::Merged:
            m_cellDefinition.mergedLeft = true;
            break;
        case CellMerge::VerticalMerged:
            m_cellDefinition.mergedUp = true;
            break;
        default:
            break;
        }
        break;
    case Word::CellBoundary:
        if (m_rowDefinition.size() < kMaxRowCells) {
            m_cellDefinition.right = std::clamp(token.param, -kMaxIndentTwips, 4 * kMaxIndentTwips);
            m_rowDefinition.push_back(m_cellDefinition);
        }
        m_cellDefinition = CellDefinition{};
        break;
    default:
        break;
    }
}

void Reader::fontTableWord(const Token &token, Word word)
{
    switch (word) {
    case Word::FontNumber:
        commitFont();
        m_fontNumber = token.param;
        m_fontCodePage = 0;
        m_fontSymbolCharset = false;
        m_fontAnsiCharset = false;
        break;
    case Word::FontCharset:
        m_fontSymbolCharset = token.param == 2;
        m_fontAnsiCharset = token.param == 0;
        if (m_fontCodePage == 0) {
            m_fontCodePage = codePageOfCharset(token.param);
        }
        break;
    case Word::FontCodePage:
        if (token.hasParam && *codePageName(token.param)) {
            m_fontCodePage = token.param;
        }
        break;
    case Word::Unicode:
        appendFontChar(char16_t(token.param));
        m_skip = m_state.uc;
        break;
    case Word::UnicodeSkip:
        m_state.uc = std::clamp(token.param, 0, kMaxUnicodeSkip);
        break;
    default:
        break;
    }
}

void Reader::commitFont()
{
    if (m_fontNumber < 0) {
        m_fontBytes.clear();
        m_fontName.clear();
        return;
    }
    const int codePage = m_fontCodePage ? m_fontCodePage : m_documentCodePage;
    m_decoder.decode(codePage, m_fontBytes, m_fontName);
    sanitize(m_fontName);
    Font font{m_fontName.trimmed(), m_fontCodePage, SymbolFont::None, m_fontAnsiCharset};
    if (font.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0) {
        font.symbol = SymbolFont::Symbol;
    } else if (m_fontSymbolCharset
               || font.name.compare(QLatin1String("OpenSymbol"), Qt::CaseInsensitive) == 0) {
        // The office suites' own symbol font comes with whatever charset the producer chose.
        font.symbol = SymbolFont::Other;
    }
    if (!font.name.isEmpty() && !m_fontsByName.contains(font.name.toCaseFolded())) {
        m_fontsByName.insert(font.name.toCaseFolded(), m_fontNumber);
    }
    if (!font.name.isEmpty() || !m_fonts.count(m_fontNumber)) {
        m_fonts[m_fontNumber] = std::move(font);
    }
    m_fontNumber = -1;
    m_fontBytes.clear();
    m_fontName.clear();
}

void Reader::pictureWord(const Token &token, const WordInfo &info)
{
    PictureInProgress &p = m_picture;
    if (info.word == Word::PictureKind) {
        p.label = PictureLabel(info.value);
    } else if (info.word == Word::PictureSize) {
        int PictureInProgress::*const sizes[]
            = {&PictureInProgress::goalWidth, &PictureInProgress::goalHeight,
               &PictureInProgress::scaleX,    &PictureInProgress::scaleY,
               &PictureInProgress::width,     &PictureInProgress::height};
        p.*sizes[info.value] = token.param;
    }
}

void Reader::listWord(const Token &token, const WordInfo &info)
{
    const Dest dest = m_state.dest;
    switch (info.word) {
    case Word::ListId:
        if (dest == Dest::ListDefinition) {
            m_list.id = token.param;
        } else if (dest == Dest::ListOverride) {
            m_listOverride.list = token.param;
        }
        break;
    case Word::ListNumber:
        if (dest == Dest::ListOverride) {
            m_listOverride.number = token.param;
        }
        break;
    case Word::LevelProperty: {
        const auto property = LevelProperty(info.value);
        if (dest == Dest::ListOverrideLevel) {
            if (property == LevelProperty::OverrideStartAt) {
                m_overrideStartAt = true;
            } else if (property == LevelProperty::OverrideFormat) {
                m_overrideFormat = true;
            } else if (property == LevelProperty::StartAt && m_overrideStartAt
                       && m_overrideLevel >= 0 && m_overrideLevel < kListLevels) {
                m_listOverride.starts[std::size_t(m_overrideLevel)]
                    = std::clamp(token.param, 0, kMaxListNumber);
            }
            break;
        }
        if (dest != Dest::ListLevel) {
            break;
        }
        switch (property) {
        case LevelProperty::Style:
            m_level.style = numberStyleOf(token.param);
            break;
        case LevelProperty::StartAt:
            m_level.start = std::clamp(token.param, 0, kMaxListNumber);
            break;
        case LevelProperty::Follow:
            m_level.follow = std::clamp(token.param, 0, 2);
            break;
        case LevelProperty::NoRestart:
            m_level.restart = !on(token);
            break;
        default:
            break;
        }
        break;
    }
    case Word::Unicode:
        if (dest == Dest::LevelText) {
            const int value = token.param < 0 ? token.param + 65536 : token.param;
            appendLevelText(value >= 0 && value <= 0xFFFF ? char16_t(value) : u'\uFFFD');
            m_skip = m_state.uc;
        }
        break;
    case Word::UnicodeSkip:
        m_state.uc = std::clamp(token.param, 0, kMaxUnicodeSkip);
        break;
    default:
        break;
    }
}

void Reader::appendLevelText(char16_t c)
{
    // The length and one more for the closing semicolon.
    if (m_level.text.size() < kMaxLevelText + 2) {
        m_level.text += c;
    }
}

void Reader::endListLevel()
{
    ListLevel level = std::move(m_level);
    m_level = ListLevel{};
    // The first character gives the length of the text; a semicolon ends it.
    std::u16string &text = level.text;
    if (!text.empty()) {
        const std::size_t length = text[0];
        text.erase(0, 1);
        if (text.size() > length) {
            text.resize(length);
        } else if (!text.empty() && text.back() == u';') {
            text.pop_back();
        }
    }
    settle(level);
    if (m_levelOfOverride) {
        if (m_overrideFormat && m_overrideLevel >= 0 && m_overrideLevel < kListLevels) {
            if (m_overrideStartAt) {
                m_listOverride.starts[std::size_t(m_overrideLevel)] = level.start;
            }
            m_listOverride.formats[std::size_t(m_overrideLevel)] = std::move(level);
        } else if (m_overrideStartAt && m_overrideLevel >= 0 && m_overrideLevel < kListLevels) {
            m_listOverride.starts[std::size_t(m_overrideLevel)] = level.start;
        }
    } else if (m_list.levels.size() < std::size_t(kListLevels)) {
        m_list.levels.push_back(std::move(level));
    }
}

void Reader::finishPicture()
{
    PictureInProgress p = std::move(m_picture);
    m_picture = PictureInProgress{};
    auto scaled = [](double size, int scale) {
        return scale > 0 && scale <= 10000 ? size * scale / 100.0 : size;
    };
    // A metafile is drawn at the size it is shown at, so that no line is lost to scaling.
    auto asked = [&](int goal, int hundredths, int scale) {
        return scaled(goal > 0             ? double(goal) / kTwipsPerPixel
                          : hundredths > 0 ? hundredths * 96.0 / 2540
                                           : 0.0,
                      scale);
    };
    const QSizeF shown(asked(p.goalWidth, p.width, p.scaleX),
                       asked(p.goalHeight, p.height, p.scaleY));
    auto decoded = decodePicture(p.data, p.label, m_pixelBudget, shown);
    if (!decoded) {
        return;
    }
    m_pixelBudget -= qint64(decoded->pixels.width()) * decoded->pixels.height();
    auto extent = [&scaled](int goal, double pixels, int scale) {
        return std::clamp(scaled(goal > 0 ? double(goal) / kTwipsPerPixel : pixels, scale), 1.0,
                          20000.0);
    };
    Picture picture;
    if (decoded->metafile.isEmpty() || (shown.width() <= 0 && shown.height() <= 0)) {
        picture.display = QSizeF(extent(p.goalWidth, decoded->natural.width(), p.scaleX),
                                 extent(p.goalHeight, decoded->natural.height(), p.scaleY));
    } else {
        picture.display = decoded->natural; // drawn at the size asked for
    }
    picture.decoded = std::move(*decoded);
    if (m_state.inShape) {
        m_alternativeTaken = true;
    }
    // The picture belongs to the text around its group.
    const CharState ch = m_state.ch;
    if (ch.hidden) {
        return;
    }
    flushRun();
    ++m_shown;
    m_pictures.push_back(std::move(picture));
    m_current.runs.push_back(Run{ch, QString(), int(m_pictures.size()) - 1});
    m_current.para = m_state.para;
}

// SYMBOL code [\f "font"] [\s points] [\a | \u | \j] [\h]: one character, which a producer
// may leave to the reader to show.
FieldSymbol Reader::fieldSymbol() const
{
    QStringList words;
    for (qsizetype i = 0; i < m_instruction.size();) {
        const QChar c = m_instruction[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = m_instruction.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? m_instruction.size() : end;
            words.append(m_instruction.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            qsizetype end = i;
            while (end < m_instruction.size() && !m_instruction[end].isSpace()
                   && m_instruction[end] != QLatin1Char('"')) {
                ++end;
            }
            words.append(m_instruction.mid(i, end - i));
            i = end;
        }
    }
    if (words.size() < 2 || words[0].compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    bool ok = false;
    const int code = words[1].startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        ? words[1].mid(2).toInt(&ok, 16)
        : words[1].toInt(&ok, 10);
    if (!ok || code < 0x20 || code > 0xFFFF) {
        return {};
    }
    FieldSymbol symbol;
    bool shiftJis = false;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString &word = words[i];
        const bool argument = i + 1 < words.size();
        if (word == QLatin1String("\\f") && argument) {
            symbol.font = m_fontsByName.value(words[++i].trimmed().toCaseFolded(), -1);
        } else if (word == QLatin1String("\\s") && argument) {
            const int points = words[++i].toInt();
            if (points > 0) {
                symbol.halfPoints = std::min(points * 2, kMaxHalfPoints);
            }
        } else if (word == QLatin1String("\\u")) {
            symbol.unicode = true;
        } else if (word == QLatin1String("\\j")) {
            shiftJis = true;
        }
    }
    // A byte of the font's encoding, unless given as Unicode; double bytes of Shift-JIS are not
    // read.
    if ((!symbol.unicode && (code > 0xFF || shiftJis))
        || (symbol.unicode && QChar::isSurrogate(char32_t(code)))) {
        return {};
    }
    symbol.code = char16_t(code);
    return symbol;
}

// Shows the character of the SYMBOL field whose group is closing, unless its result showed
// something: some producers leave the result empty.
void Reader::showFieldSymbol()
{
    const FieldSymbol symbol = m_state.fieldSymbol;
    if (m_shown != m_state.fieldMark || m_state.dest != Dest::Text) {
        return;
    }
    const CharState outside = m_state.ch;
    if (symbol.font >= 0) {
        m_state.ch.font = symbol.font;
    }
    if (symbol.halfPoints > 0) {
        m_state.ch.halfPoints = symbol.halfPoints;
    }
    if (symbol.unicode) {
        appendChar(symbol.code);
    } else if (beginContent()) {
        appendByte(static_cast<unsigned char>(symbol.code));
    }
    m_state.ch = outside;
}

QString Reader::nextNoteLabel(NoteNumbering &notes)
{
    const qint64 number = qint64(notes.start) + notes.count++;
    if (notes.style == NumberStyle::Bullet) {
        // *, †, ‡, § and then each of them twice, three times …
        static const char16_t marks[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
        const qint64 index = std::max<qint64>(number - 1, 0);
        return QString(int(std::min<qint64>(index / 4 + 1, 16)), QChar(marks[index % 4]));
    }
    return numberText(notes.style, number);
}

// \chftn: the mark of the footnote that follows, numbered as a footnote until the note turns
// out to be an endnote.
void Reader::noteMark()
{
    const bool newSection = std::exchange(m_sectionBreak, false);
    const bool newPage = std::exchange(m_pageBreak, false) || (newSection && m_sectionStartsPage);
    for (NoteNumbering *notes : {&m_footnotes, &m_endnotes}) {
        if ((newSection && notes->restart == NoteRestart::Section)
            || (newPage && notes->restart == NoteRestart::Page && notes == &m_footnotes)) {
            notes->count = 0;
        }
    }
    flushRun();
    for (const QChar c : nextNoteLabel(m_footnotes)) {
        appendChar(c.unicode());
    }
    flushRun();
    m_lastMark.reset();
    if (!m_current.runs.empty() && m_current.runs.back().picture < 0) {
        m_lastMark = m_current.runs.size() - 1;
    }
}

void Reader::markEndnote()
{
    if (!m_lastMark || *m_lastMark >= m_current.runs.size()) {
        return;
    }
    --m_footnotes.count;
    m_current.runs[*m_lastMark].text = nextNoteLabel(m_endnotes);
    m_lastMark.reset();
}

void Reader::text(std::string_view bytes)
{
    std::size_t i = 0;
    while (m_skip > 0 && i < bytes.size()) {
        --m_skip;
        ++i;
    }
    bytes.remove_prefix(i);
    if (bytes.empty()) {
        return;
    }
    switch (m_state.dest) {
    case Dest::Text:
        if (!beginContent()) {
            return;
        }
        if (m_runSymbol != SymbolFont::None) {
            for (const char c : bytes) {
                appendByte(static_cast<unsigned char>(c));
            }
        } else if (m_runSingleByte) {
            // Printable ASCII, most of any file, is appended a span at a time.
            const char *p = bytes.data();
            const char *end = p + bytes.size();
            while (p < end) {
                const char *start = p;
                while (p < end && static_cast<unsigned char>(*p) >= 0x20
                       && static_cast<unsigned char>(*p) < 0x80) {
                    ++p;
                }
                if (p > start) {
                    m_runText.append(QLatin1String(start, p - start));
                }
                if (p < end) {
                    appendByte(static_cast<unsigned char>(*p++));
                }
            }
        } else {
            m_pendingBytes.append(bytes);
        }
        break;
    case Dest::FontTable:
        for (const char c : bytes) {
            if (c == ';') {
                commitFont();
            } else if (m_fontNumber >= 0) {
                m_fontBytes += c;
            }
        }
        break;
    case Dest::ColorTable:
        for (const char c : bytes) {
            if (c == ';') {
                if (m_colors.size() < 100000) {
                    m_colors.push_back(m_colorGiven
                                           ? std::optional<QColor>(QColor(m_red, m_green, m_blue))
                                           : std::nullopt);
                }
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
        }
        break;
    case Dest::Picture:
        for (const char c : bytes) {
            if (!isHexDigit(c)) {
                continue;
            }
            if (m_picture.halfByte < 0) {
                m_picture.halfByte = hexDigit(c);
            } else {
                m_picture.data += char(m_picture.halfByte * 16 + hexDigit(c));
                m_picture.halfByte = -1;
            }
        }
        break;
    case Dest::ShapeName:
        if (m_shapeName.size() < 64) {
            m_shapeName.append(bytes.substr(0, 64));
        }
        break;
    case Dest::LevelText:
    case Dest::LevelNumbers:
    case Dest::OldNumberingText:
        for (const char c : bytes) {
            hexByte(static_cast<unsigned char>(c));
        }
        break;
    case Dest::FieldInstruction:
        if (m_instruction.size() < kMaxInstruction) {
            m_instruction.append(
                QLatin1String(bytes.data(), std::min(qsizetype(bytes.size()), kMaxInstruction)));
        }
        break;
    default:
        break;
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (m_state.dest == Dest::Text) {
        if (beginContent()) {
            appendByte(byte);
        }
    } else if (m_state.dest == Dest::FontTable && m_fontNumber >= 0) {
        m_fontBytes += char(byte);
    } else if (m_state.dest == Dest::LevelText) {
        const int codePage = m_decoder.isSingleByte(m_documentCodePage) ? m_documentCodePage : 1252;
        appendLevelText(byte < 0x80 ? char16_t(byte)
                                    : m_decoder.byteToChar(codePage, byte).unicode());
    } else if (m_state.dest == Dest::OldNumberingText) {
        QString &text = m_oldNumberingAfter ? m_oldNumbering.after : m_oldNumbering.before;
        const int codePage = m_decoder.isSingleByte(m_documentCodePage) ? m_documentCodePage : 1252;
        if (byte >= 0x20 && text.size() < qsizetype(kMaxLevelText)) {
            text += m_decoder.byteToChar(codePage, byte);
        }
    } else if (m_state.dest == Dest::LevelNumbers && byte != ';'
               && m_level.placeholders.size() < kMaxLevelText) {
        m_level.placeholders.push_back(byte);
    }
}

void Reader::symbol(char c)
{
    char16_t character = 0;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        character = char16_t(c);
        break;
    case '~':
        character = u'\u00A0';
        break;
    case '-':
        character = u'\u00AD';
        break;
    case '_':
        character = u'\u2011';
        break;
    default:
        return;
    }
    if (m_state.dest == Dest::FontTable) {
        appendFontChar(character);
    } else if (m_state.dest == Dest::FieldInstruction) {
        if (m_instruction.size() < kMaxInstruction) {
            m_instruction += QChar(character);
        }
    } else {
        appendChar(character);
    }
}

void Reader::appendFontChar(char16_t c)
{
    if (m_fontNumber >= 0) {
        const int codePage = m_fontCodePage ? m_fontCodePage : m_documentCodePage;
        m_decoder.decode(codePage, m_fontBytes, m_fontName);
        m_fontBytes.clear();
        m_fontName += QChar(c);
    }
}

void Reader::binary(std::string_view bytes)
{
    if (m_state.dest == Dest::Picture) {
        m_picture.data.append(bytes.data(), qsizetype(bytes.size()));
    }
}

bool Reader::consumeFallback()
{
    if (m_skip > 0) {
        --m_skip;
        return true;
    }
    return false;
}

// Prepares the current run for text in the current state; false when the text is hidden.
bool Reader::beginContent()
{
    if (m_state.dest != Dest::Text || m_state.ch.hidden) {
        return false;
    }
    if (!m_runOpen || !(m_runState == m_state.ch) || m_runListText != m_state.listText) {
        flushRun();
        m_runOpen = true;
        m_runState = m_state.ch;
        m_runListText = m_state.listText;
        m_runCodePage = codePageOfFont(m_state.ch.font);
        m_runSingleByte = m_decoder.isSingleByte(m_runCodePage);
        m_runSymbol = symbolFont(m_state.ch.font);
    }
    m_current.para = m_state.para;
    ++m_shown;
    return true;
}

void Reader::appendChar(char16_t c)
{
    if (beginContent()) {
        flushBytes();
        // Symbol fonts' characters come as private-use ones, U+F020 to U+F0FF; U+F020 is every
        // such font's blank, whatever font the text is in (Word writes it so).
        const char16_t symbol = c == 0xF020 ? u' '
            : c > 0xF020 && c <= 0xF0FF     ? symbolChar(c - 0xF000)
                                            : 0;
        m_runText += QChar(symbol ? symbol : c);
    }
}

char16_t Reader::symbolChar(char16_t c) const
{
    switch (m_runSymbol) {
    case SymbolFont::None:
        return 0;
    case SymbolFont::Symbol:
        return symbolFontChar(static_cast<unsigned char>(c));
    case SymbolFont::Other:
        // A list's bullet in a picture font that this editor cannot show is a bullet.
        return m_state.listText && c > 0x20 ? u'\u2022' : 0;
    }
    return 0;
}

void Reader::appendByte(unsigned char byte)
{
    if (const char16_t symbol = byte >= 0x20 ? symbolChar(byte) : 0) {
        flushBytes();
        m_runText += QChar(symbol);
    } else if (m_runSingleByte) {
        if (byte >= 0x20 || byte == '\t') {
            m_runText += m_decoder.byteToChar(m_runCodePage, byte);
        }
    } else {
        m_pendingBytes += char(byte);
    }
}

void Reader::flushBytes()
{
    if (!m_pendingBytes.empty()) {
        m_decoder.decode(m_runCodePage, m_pendingBytes, m_runText);
        m_pendingBytes.clear();
    }
}

void Reader::flushRun()
{
    if (!m_runOpen) {
        return;
    }
    flushBytes();
    sanitize(m_runText);
    if (!m_runText.isEmpty()) {
        m_current.runs.push_back(Run{m_runState, std::move(m_runText), -1, m_runListText});
    }
    m_runText = QString();
    m_runOpen = false;
}

void Reader::endParagraph()
{
    ++m_shown;
    m_lastMark.reset();
    flushRun();
    m_current.para = m_state.para;
    m_current.end = m_state.ch;
    numberParagraph(m_current);
    m_paragraphs.push_back(std::move(m_current));
    m_current = Paragraph{};
}

void Reader::numberParagraph(Paragraph &paragraph)
{
    const int list = paragraph.para.list;
    std::optional<QString> label;
    if (list >= 0) {
        label = m_lists.next(list, paragraph.para.level);
        if (!label && list == 0 && paragraph.para.oldNumbering < 0) {
            // Some producers write \ls0 for no list at all.
            return;
        }
    }
    if (!label && paragraph.para.oldNumbering >= 0) {
        label = oldLabel(m_oldNumberings[std::size_t(paragraph.para.oldNumbering)]);
    } else if (list < 0) {
        // Without a list the producer's label is all there is.
        return;
    }
    std::vector<Run> &runs = paragraph.runs;
    // The label takes the look of the paragraph's text, not that of a picture font's bullet.
    const auto text = std::find_if(runs.begin(), runs.end(),
                                   [](const Run &run) { return !run.listText && run.picture < 0; });
    const CharState look = text != runs.end() ? text->ch : paragraph.end;
    // The producer's label is for readers that know no lists; a list the document does not
    // define numbers nothing, as word processors show it.
    runs.erase(
        std::remove_if(runs.begin(), runs.end(), [](const Run &run) { return run.listText; }),
        runs.end());
    if (label && !label->isEmpty()) {
        runs.insert(runs.begin(), Run{look, *label, -1, false});
    }
}

QString Reader::oldLabel(const OldNumbering &numbering)
{
    switch (numbering.kind) {
    case OldNumberingKind::Bullet:
        // Its text before the number is the bullet, often a picture font's character.
        return bulletOfLevel(0) + QLatin1Char('\t');
    case OldNumberingKind::Body:
        // The numbered paragraphs of a document count on, as the office suite shows them.
        m_oldNumber = m_oldNumber ? *m_oldNumber + 1 : numbering.start;
        return numbering.before + numberText(numbering.style, *m_oldNumber) + numbering.after
            + QLatin1Char('\t');
    case OldNumberingKind::None:
    case OldNumberingKind::Continue:
        break;
    }
    return QString();
}

void Reader::endCell()
{
    endParagraph();
    m_paragraphs.back().cellEnd = true;
}

void Reader::endRow()
{
    // Text after a row's last cell mark makes one more cell.
    flushRun();
    if (!m_current.runs.empty()) {
        endCell();
    }
    if (!m_paragraphs.empty() && m_paragraphs.back().cellEnd && m_paragraphs.back().row < 0) {
        m_rows.push_back(m_rowDefinition);
        m_paragraphs.back().row = int(m_rows.size()) - 1;
    }
}

void Reader::swapAside()
{
    flushRun();
    m_lastMark.reset();
    if (m_inAside && !m_current.runs.empty()) {
        // A header's last paragraph needs no mark of its own.
        m_current.end = m_state.ch;
        m_paragraphs.push_back(std::move(m_current));
        m_current = Paragraph{};
    }
    std::swap(m_paragraphs, m_asideParagraphs);
    std::swap(m_current, m_asideCurrent);
    m_inAside = !m_inAside;
}

void Reader::finish()
{
    if (m_inAside) {
        swapAside();
    }
    flushRun();
    const bool bodyEmpty = std::all_of(m_paragraphs.begin(), m_paragraphs.end(),
                                       [](const Paragraph &p) { return p.runs.empty(); })
        && m_current.runs.empty();
    if (bodyEmpty && !m_asideParagraphs.empty()) {
        m_paragraphs = std::move(m_asideParagraphs);
        m_current = Paragraph{};
    }
    // The last paragraph mark ends the last paragraph; it does not open an empty one.
    if (!m_current.runs.empty() || m_paragraphs.empty()) {
        m_current.end = m_state.ch;
        numberParagraph(m_current);
        m_paragraphs.push_back(std::move(m_current));
        m_current = Paragraph{};
    }
}

SymbolFont Reader::symbolFont(int font) const
{
    const auto found = m_fonts.find(font >= 0 ? font : m_defaultFont);
    return found == m_fonts.end() ? SymbolFont::None : found->second.symbol;
}

int Reader::codePageOfFont(int font) const
{
    const auto found = m_fonts.find(font >= 0 ? font : m_defaultFont);
    if (found != m_fonts.end() && found->second.codePage != 0) {
        return found->second.codePage;
    }
    // A Western font in a Japanese, Chinese or Korean document holds single bytes of the Western
    // code page, not halves of the document's characters. In a single-byte document the font's
    // ANSI charset means the document's code page, as Russian files written so rely on.
    if (found != m_fonts.end() && found->second.ansi
        && !m_decoder.isSingleByte(m_documentCodePage)) {
        return 1252;
    }
    return m_documentCodePage;
}

QTextCharFormat Reader::charFormat(const CharState &state) const
{
    QTextCharFormat format;
    auto font = m_fonts.find(state.font >= 0 ? state.font : m_defaultFont);
    if (font == m_fonts.end() || font->second.name.isEmpty()) {
        font = m_fonts.find(m_defaultFont);
    }
    // The Symbol font's text is read as the characters it shows, which any font has: the font
    // itself would show them as something else again.
    if (font != m_fonts.end() && !font->second.name.isEmpty()
        && font->second.symbol != SymbolFont::Symbol) {
        format.setFontFamilies({font->second.name});
    }
    format.setFontPointSize(state.halfPoints / 2.0);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    auto color = [this](int index) -> std::optional<QColor> {
        if (index <= 0 || std::size_t(index) >= m_colors.size()) {
            return std::nullopt;
        }
        return m_colors[std::size_t(index)];
    };
    if (const auto fore = color(state.fore)) {
        format.setForeground(*fore);
    }
    for (const int index : {state.highlight, state.shading, state.back}) {
        if (const auto back = color(index)) {
            format.setBackground(*back);
            break;
        }
    }
    if (state.vertical != 0) {
        format.setVerticalAlignment(state.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                       : QTextCharFormat::AlignSubScript);
    }
    return format;
}

QTextBlockFormat Reader::blockFormat(const ParaState &para)
{
    QTextBlockFormat format;
    switch (para.align) {
    case Align::Left:
        format.setAlignment(Qt::AlignLeft);
        break;
    case Align::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case Align::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    // No line may start left of the margin: indents into the margin are clamped to it.
    const int left = std::clamp(para.left, 0, kMaxIndentTwips);
    const int right = std::clamp(para.right, 0, kMaxIndentTwips);
    const int first = std::clamp(para.first, -left, kMaxIndentTwips);
    if (left != 0) {
        format.setLeftMargin(double(left) / kTwipsPerPixel);
    }
    if (right != 0) {
        format.setRightMargin(double(right) / kTwipsPerPixel);
    }
    if (first != 0) {
        format.setTextIndent(double(first) / kTwipsPerPixel);
    }
    if (para.before != 0) {
        format.setTopMargin(double(para.before) / kTwipsPerPixel);
    }
    if (para.after != 0) {
        format.setBottomMargin(double(para.after) / kTwipsPerPixel);
    }
    if (!para.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop &tab : para.tabs) {
            tabs.append(QTextOption::Tab(double(tab.position) / kTwipsPerPixel,
                                         QTextOption::TabType(tab.kind)));
        }
        format.setTabPositions(tabs);
    }
    return format;
}

std::pair<std::size_t, std::size_t> Reader::tableEnd(std::size_t begin) const
{
    // A table is a run of complete rows: paragraphs of cells closed by a row mark.
    std::size_t end = begin;
    std::size_t i = begin;
    while (i < m_paragraphs.size()) {
        const Paragraph &p = m_paragraphs[i];
        if (!p.para.inTable && !p.cellEnd) {
            break;
        }
        ++i;
        if (p.row >= 0) {
            end = i;
        }
    }
    return {end, i};
}

bool Reader::buildTable(
    QTextCursor &cursor, std::size_t begin, std::size_t end,
    const std::function<void(QTextCursor &, const Paragraph &, bool &)> &paragraph) const
{
    struct Cell
    {
        std::size_t begin = 0, end = 0; // paragraphs
        int column = 0, span = 1, rows = 1;
        bool mergedUp = false;
    };
    std::vector<std::vector<Cell>> rows;
    std::vector<const RowDefinition *> definitions;
    {
        std::vector<Cell> row;
        std::size_t cellBegin = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if (!m_paragraphs[i].cellEnd) {
                continue;
            }
            row.push_back(Cell{cellBegin, i + 1});
            cellBegin = i + 1;
            if (m_paragraphs[i].row >= 0) {
                rows.push_back(std::move(row));
                row.clear();
                definitions.push_back(&m_rows[std::size_t(m_paragraphs[i].row)]);
            }
        }
    }
    // The columns are the distinct right edges of all rows' cells, when every row defines each
    // of its cells with edges that grow; otherwise a cell takes one column.
    std::vector<int> edges;
    bool byEdges = true;
    for (std::size_t r = 0; r < rows.size() && byEdges; ++r) {
        const RowDefinition &definition = *definitions[r];
        byEdges = definition.size() == rows[r].size();
        for (std::size_t c = 0; c < definition.size() && byEdges; ++c) {
            byEdges = c == 0 || definition[c].right > definition[c - 1].right;
            edges.push_back(definition[c].right);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() > kMaxTableColumns) {
        byEdges = false;
    }
    int columns = 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            Cell &cell = rows[r][c];
            cell.column = column;
            if (byEdges) {
                const int right = (*definitions[r])[c].right;
                const int last
                    = int(std::lower_bound(edges.begin(), edges.end(), right) - edges.begin());
                cell.span = std::max(1, last - column + 1);
                cell.mergedUp = (*definitions[r])[c].mergedUp;
            }
            column += cell.span;
        }
        columns = std::max(columns, column);
    }
    columns = std::min(columns, int(kMaxRowCells));
    // A table wider than a word processor makes, or with more cells than a document could
    // want, is no table to build: a small file must not make millions of empty cells.
    if (columns > int(kMaxTableColumns) || qint64(columns) * qint64(rows.size()) > kMaxTableCells) {
        return false;
    }
    // A cell merged into the one above lengthens it, when the cell above starts a merge in the
    // same columns that reaches down to this row; its own content, if any, goes there too.
    struct Open
    {
        Cell *cell = nullptr;
        std::size_t row = 0;
    };
    std::unordered_map<int, Open> open; // by first column
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (Cell &cell : rows[r]) {
            const auto found = open.find(cell.column);
            if (cell.mergedUp) {
                if (found != open.end() && found->second.cell->span == cell.span
                    && std::size_t(found->second.cell->rows) == r - found->second.row) {
                    ++found->second.cell->rows;
                } else {
                    cell.mergedUp = false;
                }
            }
            if (!cell.mergedUp) {
                open[cell.column] = Open{&cell, r};
            }
        }
    }

    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    if (byEdges && !edges.empty() && int(edges.size()) == columns) {
        QList<QTextLength> widths;
        int left = 0;
        for (const int edge : edges) {
            widths.append(QTextLength(QTextLength::FixedLength,
                                      std::max(1.0, double(edge - left) / kTwipsPerPixel)));
            left = edge;
        }
        format.setColumnWidthConstraints(widths);
    }
    QTextTable *table = cursor.insertTable(int(rows.size()), columns, format);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const Cell &cell : rows[r]) {
            if (cell.column >= columns) {
                continue;
            }
            QTextCursor at = table->cellAt(int(r), cell.column).firstCursorPosition();
            bool first = true;
            for (std::size_t i = cell.begin; i < cell.end; ++i) {
                paragraph(at, m_paragraphs[i], first);
            }
        }
    }
    // Merged only now: the format of a cell's first paragraph mark is the cell's own, so filling
    // a merged cell would undo its merge. Empty cells merge away without a trace; others bring
    // their paragraphs along.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const Cell &cell : rows[r]) {
            if (cell.column >= columns || cell.mergedUp) {
                continue;
            }
            const int span = std::min(cell.span, columns - cell.column);
            if (span > 1 || cell.rows > 1) {
                table->mergeCells(int(r), cell.column, cell.rows, span);
            }
        }
    }
    cursor.setPosition(table->lastPosition() + 1);
    return true;
}

void Reader::build(QTextDocument &document) const
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    std::vector<QString> names;
    names.reserve(m_pictures.size());
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        const DecodedPicture &picture = m_pictures[i].decoded;
        names.push_back(QStringLiteral("rtf-picture-%1.%2")
                            .arg(i + 1)
                            .arg(picture.jpeg ? QStringLiteral("jpg") : QStringLiteral("png")));
        if (picture.drawn.isNull()) {
            document.addResource(QTextDocument::ImageResource, QUrl(names.back()), picture.encoded);
        } else {
            document.addResource(QTextDocument::ImageResource, QUrl(names.back()), picture.drawn);
        }
    }
    std::unordered_map<CharState, QTextCharFormat, StateHash> charFormats;
    std::unordered_map<ParaState, QTextBlockFormat, StateHash> blockFormats;
    auto charFormatOf = [&](const CharState &state) -> const QTextCharFormat & {
        auto found = charFormats.find(state);
        if (found == charFormats.end()) {
            found = charFormats.emplace(state, charFormat(state)).first;
        }
        return found->second;
    };
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Fills the block at the cursor when it is still fresh, else starts a new one.
    auto insertParagraph = [&](QTextCursor &cursor, const Paragraph &paragraph, bool &first) {
        auto foundBlock = blockFormats.find(paragraph.para);
        if (foundBlock == blockFormats.end()) {
            foundBlock = blockFormats.emplace(paragraph.para, blockFormat(paragraph.para)).first;
        }
        const QTextBlockFormat &block = foundBlock->second;
        const QTextCharFormat &end = charFormatOf(paragraph.end);
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(end);
            first = false;
        } else {
            cursor.insertBlock(block, end);
        }
        for (const Run &run : paragraph.runs) {
            if (run.picture >= 0) {
                const Picture &picture = m_pictures[std::size_t(run.picture)];
                QTextImageFormat image;
                image.merge(charFormatOf(run.ch));
                image.setName(names[std::size_t(run.picture)]);
                image.setWidth(picture.display.width());
                image.setHeight(picture.display.height());
                if (!picture.decoded.metafile.isEmpty()) {
                    image.setProperty(kMetafileProperty, picture.decoded.metafile);
                }
                cursor.insertImage(image);
            } else {
                cursor.insertText(run.text, charFormatOf(run.ch));
            }
        }
    };
    bool first = true;
    for (std::size_t i = 0; i < m_paragraphs.size();) {
        const auto [end, cells] = tableEnd(i);
        if (end > i && buildTable(cursor, i, end, insertParagraph)) {
            first = true;
            i = end;
            continue;
        }
        // Cell paragraphs that make no table, none of which can start one: read as they are.
        for (const std::size_t last = std::max(end, std::max(cells, i + 1)); i < last;) {
            insertParagraph(cursor, m_paragraphs[i++], first);
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
}

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size()
           && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
        ++i;
    }
    return data.mid(i, 5) == "{\\rtf";
}

} // namespace

bool read(const QByteArray &data, QTextDocument &document, QString *error)
{
    if (!looksLikeRtf(data)) {
        if (error) {
            *error = QStringLiteral("Файл не является документом RTF, его нельзя открыть.");
        }
        return false;
    }
    qsizetype start = data.indexOf('{');
    Reader reader(std::string_view(data.constData() + start, std::size_t(data.size() - start)));
    reader.parse();
    reader.build(document);
    return true;
}

} // namespace rtf
