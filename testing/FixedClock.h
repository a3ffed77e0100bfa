// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A clock stopped on one day, for tests and benchmarks.

#include "toolkit/Clock.h"

namespace toolkit {

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDate day)
        : m_day(day)
    { }
    QDate today() const override { return m_day; }

private:
    QDate m_day;
};

} // namespace toolkit
