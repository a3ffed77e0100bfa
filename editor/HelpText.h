// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor window's help message ("Краткое описание возможностей программы").

#include <QString>

namespace editor {

QString helpText();

} // namespace editor
