// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "app/WinMain.h"

int main(int argc, char **argv)
{
    return WinMain(argc, argv);
}
