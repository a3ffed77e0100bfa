// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Qt's warnings fail the test that caused them: a warning is Qt saying the program misused it,
// and it used to scroll by unseen. The tests' main installs the handler; a test that provokes a
// warning on purpose says so with ExpectQtWarning.

#include <QString>

namespace testing_support {

// Routes Qt's messages: debug and info pass through, a warning, critical or fatal message that is
// neither expected nor on the platform allow-list fails the running test naming the message.
void failTestsOnQtWarnings();

// For its lifetime, a warning containing `part` is expected: it does not fail the test, and the
// test fails if no such warning came.
class ExpectQtWarning
{
public:
    explicit ExpectQtWarning(QString part);
    ~ExpectQtWarning();
    ExpectQtWarning(const ExpectQtWarning &) = delete;
    ExpectQtWarning &operator=(const ExpectQtWarning &) = delete;

private:
    QString m_part;
};

} // namespace testing_support
