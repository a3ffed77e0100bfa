// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The two questions a terminal may ask the program: --help and --version, answered in Russian on
// standard output before any window exists. Every other argument, or none, starts the program.

#include <optional>
#include <string>

// The answer to the arguments, or nothing when the program is to start.
std::optional<std::string> commandLineAnswer(int argc, char **argv);
