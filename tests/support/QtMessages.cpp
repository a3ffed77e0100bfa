// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "tests/support/QtMessages.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

namespace {

// Messages the platform plugins print whatever the program does; each says why it is harmless.
struct Allowed
{
    const char *part;
};
const Allowed allowed[] = {
    // Tests run without a desktop session: Qt falls back to a runtime folder in /tmp.
    {"XDG_RUNTIME_DIR not set"},
    // The offscreen platform has no window manager: it cannot pass size hints on, raise a
    // window or let a popup menu grab the keyboard. It says so each time; xcb does these.
    {"This plugin does not support propagateSizeHints()"},
    {"This plugin does not support raise()"},
    {"This plugin does not support grabbing the keyboard"},
};

struct Expected
{
    QString part;
    int seen = 0;
};

QMutex mutex; // messages also come from the grid's worker threads
std::vector<Expected> expected;
QtMessageHandler previous = nullptr;

bool isAllowed(const QString &message)
{
    for (const Allowed &entry : allowed) {
        if (message.contains(QLatin1String(entry.part))) {
            return true;
        }
    }
    return false;
}

bool isExpected(const QString &message)
{
    QMutexLocker lock(&mutex);
    for (Expected &entry : expected) {
        if (message.contains(entry.part)) {
            ++entry.seen;
            return true;
        }
    }
    return false;
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || isAllowed(message) || isExpected(message)) {
        if (previous) {
            previous(type, context, message);
        }
        return;
    }
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    if (test && context.file) {
        ADD_FAILURE_AT(context.file, context.line)
            << "unexpected Qt message: " << message.toStdString();
    } else if (test) {
        ADD_FAILURE() << "unexpected Qt message: " << message.toStdString();
    }
    if (previous) {
        previous(type, context, message); // a fatal message still aborts there
    }
}

} // namespace

void failTestsOnQtWarnings()
{
    previous = qInstallMessageHandler(handle);
}

ExpectQtWarning::ExpectQtWarning(QString part)
    : m_part(std::move(part))
{
    QMutexLocker lock(&mutex);
    expected.push_back({m_part});
}

ExpectQtWarning::~ExpectQtWarning()
{
    int seen = 0;
    {
        QMutexLocker lock(&mutex);
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
            if (it->part == m_part) {
                seen = it->seen;
                expected.erase(std::next(it).base());
                break;
            }
        }
    }
    EXPECT_GT(seen, 0) << "Qt gave no warning containing: " << m_part.toStdString();
}

} // namespace testing_support
