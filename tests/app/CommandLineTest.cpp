// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The terminal's questions: --help and --version are answered in Russian, anything else starts
// the program (the built program itself answers in the app.help and app.version tests).

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<std::string> answerTo(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "zoremka");
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return commandLineAnswer(int(arguments.size()), argv.data());
}

} // namespace

TEST(CommandLine, helpAndVersionAreAnsweredInRussian)
{
    for (const char *help : {"--help", "-h"}) {
        const auto answer = answerTo({help});
        ASSERT_TRUE(answer.has_value()) << help;
        EXPECT_EQ(answer->rfind("Использование: zoremka [--help | --version]\n", 0), 0u);
        EXPECT_NE(answer->find("Без параметров открывает главное меню."), std::string::npos);
    }
    const auto version = answerTo({"--version"});
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->rfind("Зоремка 1.", 0), 0u) << *version;
    EXPECT_NE(version->find("GNU GPL версии 3 или более поздней"), std::string::npos);
    // The first question asked wins, wherever it stands.
    EXPECT_EQ(answerTo({"-platform", "xcb", "--version", "--help"}), version);
}

TEST(CommandLine, anyOtherArgumentStartsTheProgram)
{
    const std::vector<std::vector<std::string>> starts
        = {{}, {"заметка.rtf"}, {"--helpme"}, {"-platform", "xcb"}, {"--"}, {"-v"}, {""}};
    for (const auto &arguments : starts) {
        EXPECT_FALSE(answerTo(arguments).has_value())
            << (arguments.empty() ? std::string("(none)") : arguments.front());
    }
}
