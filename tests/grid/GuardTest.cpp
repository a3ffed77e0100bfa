// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// What a person reads when a command fails inside the handler guard: Russian words only, never
// the program's own text (English, a function name). Every exception the table code throws is
// walked in the sources, and the guard is driven with each kind it can meet.

#include "toolkit/Guard.h"
#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One ASCII letter anywhere is enough; digits, punctuation and Cyrillic do not count.
bool hasLatinLetter(const QString &text)
{
    return text.contains(QRegularExpression(u"[A-Za-z]"_s));
}

// The script class takes in ё, which lies outside the range а-я.
bool hasCyrillicLetter(const QString &text)
{
    return text.contains(QRegularExpression(u"\\p{Cyrillic}"_s));
}

// Runs the failing command through the guard with scripted dialogs and hands back the message they
// recorded. The guard must return false and show exactly one message. With none shown, value(0)
// gives an empty string, so the caller's comparison fails rather than an index going out of range.
QString shownFor(const std::function<void()> &failing)
{
    toolkit::ScriptedDialogs dialogs;
    EXPECT_FALSE(toolkit::guarded(dialogs, failing));
    const QStringList shown = dialogs.messages();
    EXPECT_EQ(shown.size(), 1);
    return shown.value(0);
}

TEST(GuardTest, aFailedCommandSpeaksRussianWhateverWasThrown)
{
    const std::vector<std::pair<const char *, std::function<void()>>> failures = {
        {"runtime_error",
         [] {
             throw std::runtime_error("setColumnValues: not into the row");
         }},
        {"out_of_range",
         [] {
             std::vector<int>().at(3);
         }},
        {"bad_alloc",
         [] {
             throw std::bad_alloc();
         }},
        {"length_error",
         [] {
             throw std::length_error("vector::reserve");
         }},
        {"not an exception",
         [] {
             // An int has no what() and does not derive from std::exception, so only a catch-all
             // handler can stop it.
             throw 42;
         }},
        {"grid refusal",
         [] {
             throw toolkit::GridError("в таблице нет такой строки");
         }},
        {"grid refusal from the grid",
         [] {
             toolkit::Grid grid;
             grid.setColumnCount(2);
             // The refusal has to come from the grid itself here: the index of the row for new
             // entries is given as the row to write to.
             const int rows[] = {grid.newRowIndex()};
             const toolkit::CellValue values[] = {u"x"_s};
             grid.setColumnValues(0, rows, values);
         }},
        {"removing the row for new entries",
         [] {
             toolkit::Grid().removeRow(0);
         }},
        {"a column that is not there",
         [] {
             toolkit::Grid().removeColumn(3);
         }},
    };
    for (const auto &[name, failing] : failures) {
        SCOPED_TRACE(name);
        const QString shown = shownFor(failing);
        EXPECT_TRUE(shown.startsWith(u"Команда не выполнена"_s)) << shown.toStdString();
        EXPECT_FALSE(hasLatinLetter(shown)) << shown.toStdString();
    }
    // The whole sentence, since a refusal's text is passed on: the guard puts its opening and a
    // colon before it and a full stop after it.
    EXPECT_EQ(shownFor([] { throw toolkit::GridError("в таблице нет такой строки"); }),
              u"Команда не выполнена: в таблице нет такой строки."_s);
}

// Every throw in the code a handler reaches: a rethrow, running out of memory, or a grid
// refusal whose text is Russian (the guard shows it as it is).
TEST(GuardTest, everyExceptionTheTablesThrowIsWrittenForAPerson)
{
    // Captures what stands between the keyword and the first semicolon on the line; a bare rethrow
    // captures nothing.
    const QRegularExpression throwSite(u"\\bthrow\\b\\s*([^;]*);"_s);
    // Anchored at the start, so the thrown expression must be a GridError whose argument opens
    // with a string literal; only that first literal is captured.
    const QRegularExpression refusal(u"^GridError\\(\"([^\"]*)\""_s);
    int sites = 0;
    for (const char *folder : {"toolkit", "toolkit/grid", "tables", "budget", "calc"}) {
        // The iterator does not go down into subfolders, which is why toolkit/grid is listed
        // beside toolkit.
        QDirIterator files(QStringLiteral(ZOREMKA_SOURCE_DIR "/") + QLatin1StringView(folder),
                           {u"*.cpp"_s, u"*.h"_s}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Cut at the comment mark, so that the word in a remark is not taken for a throw.
                const QString code = lines[i].section(u"//"_s, 0, 0);
                const QRegularExpressionMatch site = throwSite.match(code);
                if (!site.hasMatch()) {
                    continue;
                }
                // Counted before the exemptions below, so rethrows and bad_alloc are in the total
                // too.
                ++sites;
                const QString thrown = site.captured(1).trimmed();
                const std::string where = path.toStdString() + ":" + std::to_string(i + 1);
                if (thrown.isEmpty() || thrown == u"std::bad_alloc()"_s) {
                    continue;
                }
                const QRegularExpressionMatch text = refusal.match(thrown);
                ASSERT_TRUE(text.hasMatch()) << where << ": " << thrown.toStdString();
                // Both checks are needed: an empty or purely numeric text has no Latin letter
                // either.
                EXPECT_TRUE(hasCyrillicLetter(text.captured(1))) << where;
                EXPECT_FALSE(hasLatinLetter(text.captured(1))) << where;
            }
        }
    }
    // A folder that is missing yields no files, and the loops would then pass without having
    // checked anything.
    EXPECT_GT(sites, 10) << "the walk found the throw sites";
}

} // namespace
