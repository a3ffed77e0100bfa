// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Finding a window's control by its field name, failing the test when it is missing.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

template<typename Control>
Control *findControl(const QObject &window, const char *name)
{
    auto *found = window.findChild<Control *>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace testing_support
