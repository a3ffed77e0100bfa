// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The tests' own watch on Qt's warnings: an unexpected one fails the test that caused it, also
// from another thread; an expected one passes, and an expected one that never came fails.

#include "tests/support/QtMessages.h"

#include <QThread>
#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QtWarnings, anUnexpectedWarningFailsTheTestNamingIt)
{
    EXPECT_NONFATAL_FAILURE(qWarning("the view lost its editor"),
                            "unexpected Qt message: the view lost its editor");
    EXPECT_NONFATAL_FAILURE(qCritical("no room left"), "unexpected Qt message: no room left");
}

TEST(QtWarnings, aWarningFromAWorkerThreadFailsTheTestToo)
{
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::unique_ptr<QThread> worker(
                QThread::create([] { qWarning("a row was read twice"); }));
            worker->start();
            worker->wait();
        },
        "unexpected Qt message: a row was read twice");
}

TEST(QtWarnings, anExpectedWarningPassesAndOneThatNeverCameFails)
{
    {
        const testing_support::ExpectQtWarning expected(QStringLiteral("cannot be written"));
        qWarning("the file cannot be written");
    }
    EXPECT_NONFATAL_FAILURE(
        { const testing_support::ExpectQtWarning expected(QStringLiteral("never said")); },
        "Qt gave no warning containing: never said");
}

TEST(QtWarnings, debugAndInfoMessagesPass)
{
    qDebug("only a trace");
    qInfo("only a note");
}

} // namespace
