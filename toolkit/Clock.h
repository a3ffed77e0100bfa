// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Today's date for date pickers and date stamps; tests fix the day.

#include <QDate>

namespace toolkit {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDate today() const override { return QDate::currentDate(); }
};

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
