// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The start function: sets up the application and its services, creates the start window (a
// main menu window) and runs the loop on it. Returns 0.
int WinMain(int argc, char **argv);
