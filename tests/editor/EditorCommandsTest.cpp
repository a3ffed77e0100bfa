// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The editor's editing and formatting commands through the real window: whole-text highlight
// and text colour, the selection's colour and font, alignment, find, the date stamp, and copy,
// cut and paste through the program's clipboard.

#include "tests/editor/EditorFixture.h"

#include "editor/RichTextArea.h"
#include "editor/TextCommands.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Keys.h"

#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using toolkit::ShownDialog;

namespace editor_tests {
namespace {

// Works the editor as a user would, through menu entries, buttons and keys, then reads back the
// document's text, character formats and cursor. An answer for a dialog is queued before the
// command that opens it, and clipboard contents are checked on the fixture's own clipboard.
// Positions count characters from 0, and a paragraph break takes up one of them. Two kinds of
// colouring are kept apart: colours written into the document's formats, and find highlights,
// which the text area only shows on top and which must not alter the document.
const QColor aqua(0x00, 0xff, 0xff);
const QColor greenYellow(0xad, 0xff, 0x2f);

class EditorCommands : public EditorWindow
{
protected:
    // Background colours of the text, one per character ('-' for none).
    QList<QColor> backgrounds() const
    {
        QList<QColor> colours;
        // The count includes the closing paragraph separator, which is left out here: a text of
        // eleven characters counts twelve and gives eleven colours.
        for (int i = 0; i < document().characterCount() - 1; ++i) {
            const QTextCharFormat format = formatAt(i);
            // A character without a background gives an invalid QColor, which equals the QColor()
            // used in the expectations. The property is asked for first because an unset
            // background would come back as a default brush, whose colour is a valid black.
            colours << (format.hasProperty(QTextFormat::BackgroundBrush)
                            ? format.background().color()
                            : QColor());
        }
        return colours;
    }

    // The find highlights as (start, length) pairs; those in view are shown in GreenYellow.
    QList<std::pair<int, int>> highlights() const
    {
        const auto &area = *window->findChild<editor::RichTextArea *>(u"richTextBox1"_s);
        QList<std::pair<int, int>> found;
        // This list holds every match. The extra selections read further down are the ones handed
        // to the text area for painting.
        for (const QTextCursor &range : area.findHighlights()) {
            found.append({range.selectionStart(), range.selectionEnd() - range.selectionStart()});
        }
        QList<std::pair<int, int>> shown;
        for (const QTextEdit::ExtraSelection &selection : area.extraSelections()) {
            EXPECT_EQ(selection.format.background().color(), greenYellow);
            shown.append({selection.cursor.selectionStart(),
                          selection.cursor.selectionEnd() - selection.cursor.selectionStart()});
        }
        // Holds only while the whole text fits in view. For a long text the area is given fewer
        // ranges than there are matches, so a test with such a text has to read the two lists
        // itself.
        EXPECT_EQ(shown, found) << "a short text is in view as a whole";
        return found;
    }

    void find(const QString &term) const
    {
        window->findChild<QLineEdit *>(u"textBox1"_s)->setText(term);
        click(u"button1"_s);
    }

    // The state in which the whole-text commands leave the cursor, whatever was selected before.
    bool nothingSelectedAtStart() const
    {
        return !area().textCursor().hasSelection() && area().textCursor().position() == 0;
    }
};

// The parameter is the name of a menu entry. The main menu and the context menu each have one for
// this command, and both have to behave alike.
class WholeTextHighlight : public EditorCommands, public testing::WithParamInterface<const char *>
{ };

TEST_P(WholeTextHighlight, ColoursTheWholeBackgroundAquaWhateverWasSelected)
{
    setText(u"Привет, мир"_s);
    // Only two characters in the middle are selected, so eleven aqua ones below show that the
    // selection doesn't limit the command.
    select(3, 5);
    trigger(QString::fromUtf8(GetParam()));
    EXPECT_EQ(backgrounds(), QList<QColor>(11, aqua));
    EXPECT_TRUE(nothingSelectedAtStart());
}

// The names have to match those of the menu entries letter for letter, odd spellings included. The
// test suffix is chosen by index, since Cyrillic letters are not allowed in GoogleTest names.
INSTANTIATE_TEST_SUITE_P(MainAndContextMenu, WholeTextHighlight,
                         testing::Values("выделениеТекстаToolStripMenuItem",
                                         "выделениеТнкстаToolStripMenuItem"),
                         [](const auto &info) { return info.index == 0 ? "Main" : "Context"; });

class WholeTextColour : public EditorCommands, public testing::WithParamInterface<const char *>
{ };

TEST_P(WholeTextColour, MakesTheWholeTextRed)
{
    setText(u"Красный\n"
            u"текст"_s);
    select(0, 3);
    trigger(QString::fromUtf8(GetParam()));
    // Seven letters, a paragraph break and five letters make 13 positions, so the break has to
    // carry the colour as well.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(formatAt(i).foreground().color(), QColor(Qt::red)) << i;
    }
    EXPECT_TRUE(nothingSelectedAtStart());
}

INSTANTIATE_TEST_SUITE_P(MainAndContextMenu, WholeTextColour,
                         testing::Values("цветШрифтаToolStripMenuItem",
                                         "цветШрифтаToolStripMenuItem1"),
                         [](const auto &info) { return info.index == 0 ? "Main" : "Context"; });

TEST_F(EditorCommands, OtherHighlightColourColoursTheWholeTextOrNothing)
{
    setText(u"abc"_s);
    select(1, 2);
    // Queued beforehand because the dialog is opened and answered inside trigger().
    ts.dialogs.chooseColor(Qt::magenta);
    trigger(u"другиеЦветаВыделенияToolStripMenuItem"_s);
    EXPECT_EQ(backgrounds(), QList<QColor>(3, QColor(Qt::magenta)));
    EXPECT_TRUE(nothingSelectedAtStart());

    setText(u"def"_s);
    select(1, 2);
    ts.dialogs.cancelColor();
    trigger(u"другиеЦветаВыделенияToolStripMenuItem"_s);
    EXPECT_EQ(backgrounds(), QList<QColor>(3, QColor()));
    EXPECT_TRUE(nothingSelectedAtStart()) << "the selection is gone after Cancel too";
}

TEST_F(EditorCommands, OtherTextColourColoursOnlyTheSelectionAndKeepsIt)
{
    setText(u"один два"_s);
    // The end is exclusive: 5 to 8 covers characters 5, 6 and 7, the second word. Its first and
    // last characters are checked below, along with character 0 outside it.
    select(5, 8);
    ts.dialogs.chooseColor(Qt::blue);
    trigger(u"другиеЦветаШрифтаToolStripMenuItem"_s);
    EXPECT_FALSE(formatAt(0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatAt(5).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(formatAt(7).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(area().textCursor().selectionStart(), 5);
    EXPECT_EQ(area().textCursor().selectionEnd(), 8);

    ts.dialogs.cancelColor();
    trigger(u"другиеЦветаШрифтаToolStripMenuItem"_s);
    EXPECT_FALSE(formatAt(0).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(EditorCommands, OtherTextColourWithoutSelectionColoursTheTextTypedNext)
{
    setText(u"аб"_s);
    // With nothing selected the colour is kept for the next typing at the caret. The letter typed
    // at position 1 takes it, while the one pushed from 1 to 2 stays without a colour of its own.
    select(1, 1);
    ts.dialogs.chooseColor(Qt::darkGreen);
    trigger(u"другиеЦветаШрифтаToolStripMenuItem"_s);
    testing_support::typeText(&area(), u"ж"_s);
    EXPECT_EQ(document().toPlainText(), u"ажб"_s);
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(Qt::darkGreen));
    EXPECT_FALSE(formatAt(2).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(EditorCommands, FontGoesToTheSelectionAndTheDialogRemembersIt)
{
    setText(u"Шрифт меняется"_s);
    // Covers characters 0 to 4, the first word. Character 4 is the last that may change, and
    // character 6 begins the next word, which must stay as it was.
    select(0, 5);
    QFont chosen(u"Times New Roman"_s);
    chosen.setPointSizeF(20);
    chosen.setItalic(true);
    ts.dialogs.chooseFont(chosen, Qt::black);
    trigger(u"шрифтToolStripMenuItem"_s);

    EXPECT_EQ(formatAt(0).fontFamilies().toStringList().value(0), u"Times New Roman"_s);
    EXPECT_DOUBLE_EQ(formatAt(4).fontPointSize(), 20);
    EXPECT_TRUE(formatAt(4).fontItalic());
    EXPECT_FALSE(formatAt(6).fontItalic());

    // The context menu's entry opens the same dialog, preset with the font confirmed last.
    ts.dialogs.cancelFont();
    trigger(u"шрифтToolStripMenuItem1"_s);
    // Each entry keeps the font its dialog was opened with. The number of entries is asserted
    // first, as the lines below index both of them. The first dialog shows the starting font, the
    // second the one that was just confirmed.
    ASSERT_EQ(ts.dialogs.transcript().size(), 2u);
    EXPECT_EQ(ts.dialogs.transcript()[0].font.font.family(), u"Microsoft Sans Serif"_s);
    EXPECT_DOUBLE_EQ(ts.dialogs.transcript()[0].font.font.pointSizeF(), 10.01739);
    EXPECT_EQ(ts.dialogs.transcript()[1].font.font.family(), u"Times New Roman"_s);
    EXPECT_FALSE(formatAt(6).fontItalic()) << "Cancel changes nothing";
}

TEST_F(EditorCommands, FontWithoutSelectionChangesNothing)
{
    setText(u"текст"_s);
    select(2, 2);
    // The HTML covers formats as well as text, so a font applied anywhere would show up in the
    // comparison.
    const QString before = document().toHtml();
    QFont chosen(u"Arial"_s);
    chosen.setBold(true);
    ts.dialogs.chooseFont(chosen, Qt::black);
    trigger(u"шрифтToolStripMenuItem"_s);
    EXPECT_EQ(document().toHtml(), before);
    // Unlike a text colour, a font chosen without a selection is not kept for the next typing
    // either: the new letter is not bold.
    testing_support::typeText(&area(), u"я"_s);
    EXPECT_FALSE(formatAt(2).font().bold());
}

TEST_F(EditorCommands, AlignmentAppliesToTheParagraphsTheSelectionTouches)
{
    setText(u"первый\n"
            u"второй\n"
            u"третий"_s);
    // The first paragraph takes positions 0 to 5 and the second 7 to 12, so this selection begins
    // in one and ends in the other. Both are centred as a whole, though neither is fully selected.
    select(3, 10);
    trigger(u"абзацПоЦентруToolStripMenuItem"_s);
    EXPECT_EQ(document().findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document().findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_NE(document().findBlockByNumber(2).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_FALSE(area().textCursor().hasSelection());
    EXPECT_EQ(area().textCursor().position(), 3) << "collapsed to the selection's start";

    // A bare caret inside the third paragraph, which runs from 14 to 19. Its alignment is set
    // twice, and the first paragraph must still be centred afterwards.
    select(16, 16);
    trigger(u"абзацСправаToolStripMenuItem"_s);
    EXPECT_EQ(document().findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);
    trigger(u"абзацСлеваToolStripMenuItem"_s);
    EXPECT_EQ(document().findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_EQ(document().findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
}

// One search. The matches are expected in document order as (start, length) pairs, and the last of
// them is also the expected selection. An empty list means nothing is found and the cursor stays.
struct FindCase
{
    const char *name;
    const char *text;
    const char *term;
    QList<std::pair<int, int>> found;
};

class Find : public EditorCommands, public testing::WithParamInterface<FindCase>
{ };

TEST_P(Find, HighlightsEveryOccurrenceIgnoringCaseAndSelectsTheLast)
{
    const FindCase &c = GetParam();
    setText(QString::fromUtf8(c.text));
    // Puts the caret where the cases without a match can tell whether it moved. The search doesn't
    // start from the caret, since matches at position 0 are expected too.
    select(1, 1);
    find(QString::fromUtf8(c.term));
    EXPECT_EQ(highlights(), c.found);
    const QTextCursor cursor = area().textCursor();
    if (c.found.isEmpty()) {
        EXPECT_EQ(cursor.position(), 1) << "the selection stays without a match";
        EXPECT_FALSE(cursor.hasSelection());
    } else {
        EXPECT_EQ(cursor.selectionStart(), c.found.last().first);
        EXPECT_EQ(cursor.selectionEnd() - cursor.selectionStart(), c.found.last().second);
    }
}

// Matches don't overlap: in aaa the term aa is found at 0, and the search goes on from 2, so there
// is no match at 1. In the two-paragraph case the first word takes 0 to 3 and the break 4, which
// puts the second match at 5. An empty term finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    testing::Values(FindCase{"three", "abc abc abc", "abc", {{0, 3}, {4, 3}, {8, 3}}},
                    FindCase{"single", "abc x", "abc", {{0, 3}}},
                    FindCase{"mixedCase", "Abc abc", "abc", {{0, 3}, {4, 3}}},
                    FindCase{"notOverlapping", "aaa", "aa", {{0, 2}}},
                    FindCase{"cyrillicCase", "Мир, мир и МИР", "мИр", {{0, 3}, {5, 3}, {11, 3}}},
                    FindCase{"acrossParagraphs",
                             "ёлка\n"
                             "ЁЛКА",
                             "ёлка",
                             {{0, 4}, {5, 4}}},
                    FindCase{"emptyTerm", "abc", "", {}}, FindCase{"noMatch", "abc", "xyz", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorCommands, FindLeavesTheDocumentAsItWas)
{
    setText(u"Важный текст, важный"_s);
    select(0, 6);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    area().textCursor().mergeCharFormat(bold);
    // Setting the text and its format may leave undo steps and the modified flag behind. Both are
    // cleared, so whatever is found after the search was caused by the search.
    document().clearUndoRedoStacks();
    document().setModified(false);
    ASSERT_FALSE(document().isModified());
    // Bold and red are part of this HTML, so the comparison would also catch highlights that were
    // written into the formats.
    const QString before = document().toHtml();

    find(u"важный"_s);

    EXPECT_EQ(highlights().size(), 2);
    EXPECT_EQ(document().toHtml(), before);
    EXPECT_FALSE(document().isModified());
    EXPECT_FALSE(document().isUndoAvailable());
}

TEST_F(EditorCommands, FindReplacesThePreviousHighlights)
{
    setText(u"кот и пёс, кот"_s);
    find(u"кот"_s);
    EXPECT_EQ(highlights().size(), 2);
    find(u"пёс"_s);
    EXPECT_EQ(highlights(), (QList<std::pair<int, int>>{{6, 3}}));
    // A search that finds nothing still removes the highlights of the one before.
    find(u"жираф"_s);
    EXPECT_TRUE(highlights().isEmpty());
}

TEST_F(EditorCommands, OnALongTextOnlyTheHighlightsInViewAreHandedToTheArea)
{
    QStringList lines;
    // One match in each line gives 2000 matches, far more than fit in view.
    for (int i = 0; i < 2000; ++i) {
        lines << u"строка %1 с меткой"_s.arg(i);
    }
    setText(lines.join(u'\n'));
    find(u"меткой"_s);
    const auto &area = *window->findChild<editor::RichTextArea *>(u"richTextBox1"_s);
    ASSERT_EQ(area.findHighlights().size(), 2000);
    const QList<QTextEdit::ExtraSelection> shown = area.extraSelections();
    ASSERT_FALSE(shown.isEmpty());
    // A loose upper limit for what a view can show, since the exact number depends on fonts and
    // window size. Handing over all 2000 would fail here.
    EXPECT_LT(shown.size(), 200);
    EXPECT_EQ(shown.last().cursor.selectionStart(), area.findHighlights().last().selectionStart())
        << "the view follows the last match, which is selected";

    // Scrolling alone has to refresh the ranges handed to the area. At the top the first of them
    // must be the very first match.
    area.verticalScrollBar()->setValue(0);
    EXPECT_EQ(area.extraSelections().first().cursor.selectionStart(),
              area.findHighlights().first().selectionStart());
}

TEST_F(EditorCommands, HighlightsFollowEdits)
{
    setText(u"один кот, два кота"_s);
    find(u"кот"_s);
    // The last match is selected after a find, so the caret is moved away first; otherwise the
    // typing would replace that match.
    select(0, 0);
    // Four characters go in at the start, so the matches at 5 and 14 move to 9 and 18.
    testing_support::typeText(&area(), u"ещё "_s);
    EXPECT_EQ(highlights(), (QList<std::pair<int, int>>{{9, 3}, {18, 3}}));
}

// What the user does after a find, through the focused text area, and the highlights shown then.
struct EditAfterFind
{
    const char *name;
    const char *text;
    int caret;         // where the caret is put before typing; -1: Ctrl+End, as a person goes there
    const char *typed; // "\b" is Backspace, "\x7f" Delete
    const char *expected;
    // Expected highlights as (start, length) pairs, counted in the text after the edit.
    QList<std::pair<int, int>> shown;
};

void PrintTo(const EditAfterFind &c, std::ostream *os)
{
    *os << c.name;
}

class HighlightsAfterEdits : public EditorCommands,
                             public testing::WithParamInterface<EditAfterFind>
{ };

TEST_P(HighlightsAfterEdits, CoverTheMatchesOnly)
{
    const EditAfterFind &c = GetParam();
    setText(QString::fromUtf8(c.text));
    find(u"cat"_s);
    // Keys go to the widget that has the focus, so the window has to be active and the area
    // focused before any are sent.
    ASSERT_TRUE(testing_support::showActive(window.get()));
    area().setFocus();
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, &area());
    // The find has left the last match selected. Either branch moves the caret, since the first
    // key would otherwise replace that match.
    if (c.caret < 0) {
        testing_support::pressKey(focused, Qt::Key_End, Qt::ControlModifier);
    } else {
        select(c.caret, c.caret);
    }
    // Sent one character at a time, so the highlights have to be right after every change and not
    // just for the final text. The two control characters stand for keys and are sent as key
    // presses.
    for (const QChar ch : QString::fromUtf8(c.typed)) {
        if (ch == u'\b') {
            testing_support::pressKey(focused, Qt::Key_Backspace);
        } else if (ch == u'\x7f') {
            testing_support::pressKey(focused, Qt::Key_Delete);
        } else {
            testing_support::typeText(focused, ch);
        }
    }

    // Asserted first, because the expected positions mean nothing if the text came out
    // differently.
    ASSERT_EQ(document().toPlainText(), QString::fromUtf8(c.expected));
    EXPECT_EQ(highlights(), c.shown);
    EXPECT_EQ(backgrounds(), QList<QColor>(document().characterCount() - 1, QColor()))
        << "the highlights are shown over the text, never written into it";
}

// Typing beside a match leaves it highlighted at its three letters; a change inside it removes
// that highlight. Ten characters typed at 7 move the second match from 13 to 23. Highlights are
// not searched for again: deleting and retyping the a in cat restores the text, but the highlight
// stays gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightsAfterEdits,
    testing::Values(
        EditAfterFind{
            "typedAfterTheLastMatch", "one cat", -1, " and a dog", "one cat and a dog", {{4, 3}}},
        EditAfterFind{"typedRightAfterAMatchMidText",
                      "one cat, two cats",
                      7,
                      " and a dog",
                      "one cat and a dog, two cats",
                      {{4, 3}, {23, 3}}},
        EditAfterFind{"typedRightBeforeAMatch", "one cat", 4, "big ", "one big cat", {{8, 3}}},
        EditAfterFind{"typedInsideAMatch", "cat and cat", 1, "o", "coat and cat", {{9, 3}}},
        EditAfterFind{"deletedInsideAMatch", "cat and cat", 10, "\b", "cat and ct", {{0, 3}}},
        EditAfterFind{"deletedAndRetypedInsideAMatch", "one cat", 6, "\ba", "one cat", {}},
        EditAfterFind{"deletedNextToAMatch", "one cat!", 7, "\x7f", "one cat", {{4, 3}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorCommands, ADateStampAfterTheLastMatchStaysOutsideItsHighlight)
{
    setText(u"one cat"_s);
    find(u"cat"_s);
    // The stamp goes in directly at the end of the last match. A text cursor whose selection ends
    // there would normally grow with the inserted text, so the length of 3 below shows that the
    // highlight was held back.
    click(u"button3"_s);
    EXPECT_EQ(document().toPlainText(), u"one catДата: 19 декабря 2024 г."_s);
    EXPECT_EQ(highlights(), (QList<std::pair<int, int>>{{4, 3}}));
}

TEST_F(EditorCommands, TypingOverTheSelectedLastMatchRemovesItsHighlight)
{
    setText(u"cat and cat"_s);
    // Leaves the last match, at 8 to 10, selected. The first letter typed replaces it and the
    // highlight goes with it, while the match at 0 keeps its own.
    find(u"cat"_s);
    ASSERT_TRUE(testing_support::showActive(window.get()));
    area().setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &area());
    testing_support::typeText(QApplication::focusWidget(), u"dog"_s);
    EXPECT_EQ(document().toPlainText(), u"cat and dog"_s);
    EXPECT_EQ(highlights(), (QList<std::pair<int, int>>{{0, 3}}));
}

TEST_F(EditorCommands, DateStampAppendsInTheAreasOwnFormatAndKeepsTheRest)
{
    setText(u"Заметка"_s);
    select(0, 7);
    // Strong formatting on the existing text, so a stamp that took over the format of the
    // character before it would be noticed.
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setForeground(Qt::red);
    marked.setFontPointSize(20);
    area().textCursor().mergeCharFormat(marked);
    select(2, 2);

    click(u"button3"_s);

    // The date is always the same here, so it has to come from the fixture and not from the system
    // clock.
    EXPECT_EQ(document().toPlainText(), u"ЗаметкаДата: 19 декабря 2024 г."_s);
    EXPECT_EQ(formatAt(6).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(6).foreground().color(), QColor(Qt::red));
    // The first seven characters are the old text, so 6 is its last character and 7 the first of
    // the stamp. The stamp's format must leave colour, weight and size unset, so that it shows in
    // the area's own font.
    const QTextCharFormat stamp = formatAt(7);
    EXPECT_FALSE(stamp.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(stamp.hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(stamp.hasProperty(QTextFormat::FontPointSize));
    EXPECT_EQ(stamp.font().family(), area().font().family());
    EXPECT_EQ(area().textCursor().position(), 2) << "the caret stays";
    EXPECT_EQ(document().blockCount(), 1) << "no line break before the stamp";
}

TEST_F(EditorCommands, CopyCutAndPasteUseTheProgramsClipboard)
{
    setText(u"раз два"_s);
    select(0, 3);
    trigger(u"копироватьToolStripMenuItem"_s);
    EXPECT_EQ(ts.clipboard.text(), u"раз"_s);

    // The steps build on each other. Cutting the second word leaves the first with its trailing
    // space, pasting at 0 puts the word in front, and a single undo takes back just that paste.
    select(4, 7);
    trigger(u"вырезатьToolStripMenuItem"_s);
    EXPECT_EQ(ts.clipboard.text(), u"два"_s);
    EXPECT_EQ(document().toPlainText(), u"раз "_s);

    select(0, 0);
    trigger(u"вставитьToolStripMenuItem"_s);
    EXPECT_EQ(document().toPlainText(), u"двараз "_s);

    trigger(u"отменитьToolStripMenuItem"_s);
    EXPECT_EQ(document().toPlainText(), u"раз "_s);

    select(1, 1);
    trigger(u"выделитьВсёToolStripMenuItem"_s);
    EXPECT_EQ(area().textCursor().selectedText(), u"раз "_s);
}

TEST_F(EditorCommands, EmptySelectionCopiesNothing)
{
    // Earlier text shows whether the commands leave the clipboard alone: an empty copy or cut must
    // not overwrite it.
    ts.clipboard.setText(u"прежнее"_s);
    setText(u"текст"_s);
    select(2, 2);
    trigger(u"копироватьToolStripMenuItem"_s);
    trigger(u"выреToolStripMenuItem"_s);
    EXPECT_EQ(ts.clipboard.text(), u"прежнее"_s);
    EXPECT_EQ(document().toPlainText(), u"текст"_s);
}

TEST_F(EditorCommands, KeysCopyAndPasteThroughTheProgramsClipboard)
{
    setText(u"клавиши"_s);
    select(0, 4);
    testing_support::pressKey(&area(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ts.clipboard.text(), u"клав"_s);
    // The word has seven letters, so this puts the caret at its end and the paste lands behind it.
    select(7, 7);
    testing_support::pressKey(&area(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(document().toPlainText(), u"клавишиклав"_s);
    // The first four characters are again the ones copied above. The clipboard therefore reads the
    // same before and after Shift+Delete.
    select(0, 4);
    testing_support::pressKey(&area(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(document().toPlainText(), u"ишиклав"_s);
    EXPECT_EQ(ts.clipboard.text(), u"клав"_s);
}

TEST_F(EditorCommands, ContextCopyReplacesTheSelectionWithItsCopy)
{
    setText(u"один два"_s);
    select(0, 4);
    // The command pastes its copy over the selection, so the text alone looks untouched. The bold
    // shows whether the formatting survived that round trip, and the lost selection and the caret
    // at 4, behind the word, show that the paste took place.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    area().textCursor().mergeCharFormat(bold);

    trigger(u"копироватьToolStripMenuItem1"_s);

    EXPECT_EQ(document().toPlainText(), u"один два"_s);
    EXPECT_EQ(formatAt(2).fontWeight(), QFont::Bold) << "the copy keeps the formatting";
    EXPECT_FALSE(area().textCursor().hasSelection());
    EXPECT_EQ(area().textCursor().position(), 4);
    EXPECT_EQ(ts.clipboard.text(), u"один"_s);
}

TEST_F(EditorCommands, ContextCopyWithoutSelectionInsertsTheClipboardAtTheCaret)
{
    ts.clipboard.setText(u"вставка "_s);
    setText(u"начало конец"_s);
    // Nothing is selected, so nothing is copied and the clipboard keeps its text. The paste half
    // of the command still runs and inserts that text here, at the caret.
    select(7, 7);
    trigger(u"копироватьToolStripMenuItem1"_s);
    EXPECT_EQ(document().toPlainText(), u"начало вставка конец"_s);
    trigger(u"затьToolStripMenuItem"_s);
    EXPECT_EQ(document().toPlainText(), u"начало вставка вставка конец"_s);
    // Each paste is an undo step of its own, so this removes the second one and keeps the first.
    trigger(u"отменитьToolStripMenuItem1"_s);
    EXPECT_EQ(document().toPlainText(), u"начало вставка конец"_s);
}

TEST_F(EditorCommands, PastingImageDataInsertsAPicture)
{
    setText(u"до после"_s);
    select(3, 3);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    auto *data = new QMimeData;
    data->setImageData(picture);
    ts.clipboard.setMimeData(data);

    trigger(u"вставитьToolStripMenuItem"_s);

    // The two letters and the space before the caret take up 0 to 2, so the picture is character
    // 3. The format has to be checked before it is turned into an image format, which means little
    // for ordinary text.
    const QTextCharFormat format = formatAt(3);
    ASSERT_TRUE(format.isImageFormat());
    const QTextImageFormat image = format.toImageFormat();
    EXPECT_EQ(image.width(), 40);
    EXPECT_EQ(image.height(), 30);
    // The format carries only a name and a size; the pixels are kept in the document as a resource
    // under that name. If it were missing, the image would be null and its size 0 by 0.
    const QImage stored
        = document().resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    EXPECT_EQ(stored.size(), QSize(40, 30));
    // A picture counts as one character, so the text after it moves along by a single position.
    EXPECT_EQ(document().toPlainText(), u"до "_s + QChar::ObjectReplacementCharacter + u"после"_s);
}

TEST_F(EditorCommands, CommandsWithoutDialogsAskNothingAndHelpAndAboutTellSomething)
{
    trigger(u"помощьToolStripMenuItem"_s);
    trigger(u"оПрограммеToolStripMenuItem1"_s);
    const QStringList messages = ts.dialogs.plainMessages();
    // One message per command, in the order they were triggered. The number is asserted before the
    // list is indexed.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(u"кратких заметок, писем, резюме, дневников"_s));
    EXPECT_TRUE(messages[0].contains(u".rtf"_s));
    EXPECT_TRUE(messages[0].contains(u"CTRL + S"_s));
    EXPECT_TRUE(messages[0].contains(u"День/Месяц/Год"_s));
    // Catches a help text that was cut short, which the phrases checked above might not reveal.
    EXPECT_GT(messages[0].size(), 900);
    EXPECT_FALSE(messages[1].isEmpty());
}

} // namespace
} // namespace editor_tests
