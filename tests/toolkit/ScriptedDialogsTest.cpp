// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The scripted dialogs answer in the order scripted, keep a transcript of everything shown, and
// report every dialog the script did not expect, so window tests fail instead of guessing.

#include "testing/ScriptedDialogs.h"

#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

// Three steps are scripted for four dialogs, since the plain box takes none. Each later call uses
// up the next step, so the order of the calls must match the order of the script.
TEST(ScriptedDialogs, answersInOrderAndKeepsATranscript)
{
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::No).answer(Answer::Cancel).chooseFile(u"/tmp/бюджет.txt"_s);

    dialogs.message(u"Не найдено"_s); // a plain box needs no step
    EXPECT_EQ(dialogs.askYesNo(u"Закрыть программу?"_s, u"Выход"_s), Answer::No);
    EXPECT_EQ(dialogs.askYesNoCancel(u"Сохранить?"_s, u"Внимательно!"_s), Answer::Cancel);
    FileRequest save;
    save.fileName = u"Бюджет"_s;
    save.filter = u"Текстовые файлы(*.txt)|*.txt"_s;
    EXPECT_EQ(dialogs.saveFile(save), u"/tmp/бюджет.txt"_s);
    // An accepted path is written back into the request, which is why the name set above as the
    // suggestion has changed by now.
    EXPECT_EQ(save.fileName, u"/tmp/бюджет.txt"_s); // the dialog keeps its last name

    const std::vector<ShownDialog> &shown = dialogs.transcript();
    // The entries are read by index below, so a wrong count has to end the test here rather than
    // let it read past the end.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, ShownDialog::MessageBox);
    EXPECT_EQ(shown[0].message.caption, QString());
    EXPECT_EQ(shown[0].message.icon, Icon::None);
    EXPECT_EQ(shown[1].message.buttons, Buttons::YesNo);
    EXPECT_EQ(shown[1].message.icon, Icon::Question);
    EXPECT_EQ(shown[2].message.caption, u"Внимательно!"_s);
    EXPECT_EQ(shown[2].message.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(shown[2].message.icon, Icon::Exclamation);
    EXPECT_EQ(shown[3].kind, ShownDialog::SaveFile);
    // The transcript has to hold its own copy of the request, taken before the answer was written
    // back: it still shows "Бюджет" while save.fileName is already the chosen path.
    EXPECT_EQ(shown[3].file.fileName, u"Бюджет"_s); // as the dialog received it
    EXPECT_EQ(shown[3].file.filter, u"Текстовые файлы(*.txt)|*.txt"_s);

    // Only message boxes are listed here, so the save dialog, fourth in the transcript, adds no
    // text. plainMessages() narrows this further to boxes that asked nothing.
    EXPECT_EQ(dialogs.messages(),
              QStringList({u"Не найдено"_s, u"Закрыть программу?"_s, u"Сохранить?"_s}));
    EXPECT_EQ(dialogs.plainMessages(), QStringList({u"Не найдено"_s}));
    testing_support::expectScriptDone(dialogs);

    dialogs.clearTranscript();
    EXPECT_TRUE(dialogs.transcript().empty());
}

TEST(ScriptedDialogs, fontColourAndCancelledDialogs)
{
    ScriptedDialogs dialogs;
    const QFont font(u"Arial"_s, 14);
    // Five steps for the five calls below, in the same order. Each cancel step makes its dialog
    // return std::nullopt instead of a value.
    dialogs.chooseFont(font, Qt::red).cancelFont().chooseColor(Qt::blue).cancelColor().cancelFile();

    FontRequest request;
    request.font = QFont(u"Microsoft Sans Serif"_s, 11);
    request.showApply = true;
    const auto choice = dialogs.pickFont(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->font, font);
    EXPECT_EQ(choice->color, QColor(Qt::red));
    EXPECT_EQ(dialogs.pickFont(request), std::nullopt);
    EXPECT_EQ(dialogs.pickColor(), QColor(Qt::blue));
    EXPECT_EQ(dialogs.pickColor(), std::nullopt);
    FileRequest open;
    open.fileName = u"openFileDialog1"_s;
    EXPECT_EQ(dialogs.openFile(open), std::nullopt);
    // A cancelled dialog leaves the request's name alone, unlike an accepted one, which overwrites
    // it.
    EXPECT_EQ(open.fileName, u"openFileDialog1"_s);

    ASSERT_EQ(dialogs.transcript().size(), 5u);
    EXPECT_EQ(dialogs.transcript()[0].font.font.family(), u"Microsoft Sans Serif"_s);
    EXPECT_TRUE(dialogs.transcript()[0].font.showApply);
    EXPECT_EQ(dialogs.transcript()[2].kind, ShownDialog::Color);
    testing_support::expectScriptDone(dialogs);
}

TEST(ScriptedDialogs, theFileOkCheckKeepsTheDialogOpenForTheNextAnswer)
{
    ScriptedDialogs dialogs;
    dialogs.chooseFile(u"/tmp/a.pdf"_s).chooseFile(u"/tmp/b.rtf"_s);
    QStringList checked;
    FileRequest request;
    // Returning false refuses the path and the same dialog goes on to the next scripted step:
    // a.pdf is refused, b.rtf is accepted and returned. The lambda holds `checked` by reference,
    // so the list must outlive every use of the request.
    request.fileOk = [&](const QString &path) {
        checked << path;
        return path.endsWith(u".rtf"_s);
    };
    EXPECT_EQ(dialogs.openFile(request), u"/tmp/b.rtf"_s);
    EXPECT_EQ(checked, QStringList({u"/tmp/a.pdf"_s, u"/tmp/b.rtf"_s}));
    EXPECT_EQ(dialogs.transcript().size(), 1u); // one dialog, two answers
    testing_support::expectScriptDone(dialogs);

    // The save dialog runs the check too; refused with no answer left, it is an error.
    dialogs.chooseFile(u"/tmp/c.pdf"_s);
    // The request still carries the check from above. It refuses c.pdf, and with no further step
    // the dialog ends as if cancelled and reports an error.
    EXPECT_EQ(dialogs.saveFile(request), std::nullopt);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].startsWith(u"unexpected save dialog"_s))
        << dialogs.errors()[0].toStdString();
}

TEST(ScriptedDialogs, reportsWhatTheScriptDidNotExpect)
{
    // `script` queues the steps, `program` plays the code that opens dialogs, and `error` is the
    // full text of the first error that must result.
    struct Case
    {
        const char *name;
        std::function<void(ScriptedDialogs &)> script;
        std::function<void(ScriptedDialogs &)> program;
        const char16_t *error;
    };
    const Case cases[] = {
        {"a question with no step left", [](ScriptedDialogs &) {},
         [](ScriptedDialogs &d) {
             // Without a step the box still has to return something: Cancel where that button
             // exists, otherwise No. Both questions go unanswered by the script, but only the
             // error of the first is compared below.
             EXPECT_EQ(d.askYesNoCancel(u"Сохранить?"_s, u"Внимательно!"_s), Answer::Cancel);
             EXPECT_EQ(d.askYesNo(u"Выйти?"_s, u"Выход"_s), Answer::No);
         },
         u"unexpected message box: Сохранить?"},
        {"a box where a file dialog was scripted",
         [](ScriptedDialogs &d) { d.chooseFile(u"/tmp/x"_s); },
         [](ScriptedDialogs &d) { EXPECT_EQ(d.askYesNo(u"Выйти?"_s, u"Выход"_s), Answer::No); },
         u"expected file dialog, got message box: Выйти?"},
        {"a colour dialog where a font was scripted",
         [](ScriptedDialogs &d) { d.chooseFont(QFont(), Qt::red); },
         [](ScriptedDialogs &d) { EXPECT_EQ(d.pickColor(), std::nullopt); },
         u"expected font dialog, got colour dialog: "},
        {"an answer the box has no button for",
         [](ScriptedDialogs &d) { d.answer(Answer::Cancel); },
         [](ScriptedDialogs &d) { EXPECT_EQ(d.askYesNo(u"Выйти?"_s, u"Выход"_s), Answer::No); },
         u"the box cannot answer Cancel: Выйти?"},
        {"OK to a question", [](ScriptedDialogs &d) { d.answer(Answer::Ok); },
         [](ScriptedDialogs &d) {
             // A step the box has no button for is not passed on to the program. It gets the same
             // fallback answer as with no step at all.
             EXPECT_EQ(d.askYesNoCancel(u"Сохранить?"_s, u"Внимательно!"_s), Answer::Cancel);
         },
         u"the box cannot answer OK: Сохранить?"},
    };
    for (const Case &c : cases) {
        // Adds the case name to failures raised inside the lambdas as well, which do not know
        // which case they belong to.
        SCOPED_TRACE(c.name);
        // A new object for each case, so that steps and errors left by one cannot reach the next.
        ScriptedDialogs dialogs;
        c.script(dialogs);
        c.program(dialogs);
        // first() must not be called on an empty list, so this check has to stop the test before
        // the next line.
        ASSERT_FALSE(dialogs.errors().isEmpty());
        EXPECT_EQ(dialogs.errors().first(), QString::fromUtf16(c.error));
    }
}

TEST(ScriptedDialogs, countsStepsNeverAskedFor)
{
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::Yes).chooseColor(Qt::green);
    EXPECT_EQ(dialogs.askYesNo(u"Выйти?"_s, u"Выход"_s), Answer::Yes);
    // Two steps were queued and one was used, which leaves one. A leftover step shows up only in
    // this count, not among the errors.
    EXPECT_EQ(dialogs.pendingSteps(), 1);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

} // namespace
