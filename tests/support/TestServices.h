// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A scripted service bundle for window tests: scripted dialogs, an in-memory clipboard, recording
// printing and a fixed day (19.12.2024). makeMainMenu is left to the test, or counts the main
// menu windows a tool window asked for.

#include "testing/FixedClock.h"
#include "testing/MemoryClipboard.h"
#include "testing/RecordingPrinting.h"
#include "testing/ScriptedDialogs.h"
#include "toolkit/Services.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace testing_support {

struct TestServices
{
    toolkit::ScriptedDialogs dialogs;
    toolkit::MemoryClipboard clipboard;
    toolkit::RecordingPrinting printing;
    toolkit::FixedClock clock{QDate(2024, 12, 19)};
    toolkit::Services services{dialogs, clipboard, printing, clock, {}};
};

// Fails the test on a dialog the script did not expect and on script steps never used.
inline void expectScriptDone(const toolkit::ScriptedDialogs &dialogs)
{
    EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingSteps(), 0) << "script steps the program never asked for";
}

} // namespace testing_support

// Russian text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace toolkit {
struct CellRef;
void PrintTo(const CellRef &cell, std::ostream *os);
} // namespace toolkit
