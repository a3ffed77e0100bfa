// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The calculation window's help message ("Краткое описание возможностей программы").

#include <QString>

namespace calc {

QString helpText();

} // namespace calc
