// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The budget window's help message ("Краткое описание возможностей программы").

#include <QString>

namespace budget {

QString helpText();

} // namespace budget
