// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Each tool window's help message: "Краткое описание возможностей программы" shows the window's
// help text, and every menu entry, button, field or column the help names in quotes is there
// in the window under that caption, so that a renamed entry cannot leave the help behind.

#include "budget/HelpText.h"
#include "budget/MyForm2.h"
#include "calc/HelpText.h"
#include "calc/MyForm3.h"
#include "editor/HelpText.h"
#include "editor/MyForm1.h"
#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using testing_support::TestServices;

namespace {

struct WindowHelp
{
    const char *name;
    std::function<toolkit::Form *(toolkit::Services &)> make;
    QString (*helpText)();
    QStringList notCaptions; // quoted words of the help that name no control (names, a digit)
};

void PrintTo(const WindowHelp &w, std::ostream *os)
{
    *os << w.name;
}

// What a person reads on the window: menu entries, buttons, check boxes, labels, column headers.
QStringList captionsOf(const QWidget &window)
{
    QStringList captions;
    for (const QAction *entry : window.findChildren<QAction *>()) {
        captions << entry->text();
    }
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        captions << button->text();
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        captions << label->text();
    }
    for (const toolkit::Grid *grid : window.findChildren<toolkit::Grid *>()) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            captions << grid->column(column).header;
        }
    }
    return captions;
}

// The help's names in quotes, "…" or «…».
QStringList quotedIn(const QString &help)
{
    QStringList quoted;
    static const QRegularExpression quotes(u"\"([^\"\\n]+)\"|«([^»\\n]+)»"_s);
    for (const QRegularExpressionMatch &match : quotes.globalMatch(help)) {
        quoted << (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    }
    return quoted;
}

class EveryToolWindow : public testing::TestWithParam<WindowHelp>
{ };

TEST_P(EveryToolWindow, helpNamesOnlyWhatTheWindowShows)
{
    const WindowHelp &w = GetParam();
    TestServices t;
    std::unique_ptr<toolkit::Form> window(w.make(t.services));
    auto *help = window->findChild<QAction *>(u"помощьToolStripMenuItem"_s);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), u"Краткое описание возможностей программы"_s);
    help->trigger();
    ASSERT_EQ(t.dialogs.plainMessages().size(), 1);
    const QString shown = t.dialogs.plainMessages().front();
    EXPECT_EQ(shown, w.helpText());

    const QStringList captions = captionsOf(*window);
    const QStringList quoted = quotedIn(shown);
    EXPECT_GE(quoted.size(), 2);
    for (const QString &name : quoted) {
        if (w.notCaptions.contains(name)) {
            continue;
        }
        // A caption may go on after the name: "Найти" for "Найти:", "Количество" for the
        // column "Количество шт/кг/л".
        const bool found = std::any_of(captions.begin(), captions.end(), [&](const QString &c) {
            return c.trimmed().startsWith(name);
        });
        EXPECT_TRUE(found) << w.name << ": the help names \"" << name.toStdString()
                           << "\", which the window does not show";
    }
}

INSTANTIATE_TEST_SUITE_P(
    HelpTexts, EveryToolWindow,
    testing::Values(WindowHelp{"Editor",
                               [](toolkit::Services &s) { return new MyForm1(s); },
                               &editor::helpText,
                               {u"Зоремки"_s, u"красная"_s}},
                    WindowHelp{"Budget",
                               [](toolkit::Services &s) { return new MyForm2(s); },
                               &budget::helpText,
                               {u"Бюджет"_s, u"0"_s, u"Итоговую сумму"_s}},
                    WindowHelp{"Calculation",
                               [](toolkit::Services &s) { return new MyForm3(s); },
                               &calc::helpText,
                               {}}),
    [](const testing::TestParamInfo<WindowHelp> &info) { return std::string(info.param.name); });

} // namespace
