// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "app/CommandLine.h"

#include <string_view>

// Scans the arguments in order and returns the complete text for the first help or version switch
// it meets, so the caller only has to print it and stop. Other arguments are passed over without
// complaint, even when they stand before a switch.
std::optional<std::string> commandLineAnswer(int argc, char **argv)
{
    // Index 0 holds the program's name by convention, so with an argc of 0 or 1 the body is never
    // entered.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            return std::string("Использование: zoremka [--help | --version]\n"
                               "\n"
                               "Зоремка — текстовый редактор, таблица бюджета и таблица для "
                               "расчётов.\n"
                               "Без параметров открывает главное меню.\n"
                               "\n"
                               "  -h, --help   показать эту справку и выйти\n"
                               "  --version    показать версию программы и выйти\n");
        }
        if (argument == "--version") {
            // ZOREMKA_VERSION must expand to a string literal, because it is joined to its
            // neighbours at compile time.
            return std::string("Зоремка " ZOREMKA_VERSION "\n"
                               "Copyright (C) 2026 Разработчики Зоремки\n"
                               "Лицензия GPLv3+: GNU GPL версии 3 или более поздней "
                               "<https://gnu.org/licenses/gpl.html>.\n"
                               "Это свободная программа: её можно изменять и распространять.\n"
                               "Никаких гарантий в пределах, допускаемых законом.\n");
        }
    }
    return std::nullopt;
}
