// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

#include <cstdint>
#include <string_view>

namespace rtf::detail {

enum class TokenType : std::uint8_t {
    End,
    GroupOpen,
    GroupClose,
    Word,   // \name or \nameN; a backslash before a line end reads as \par
    Symbol, // \ followed by one character that is not a letter
    Hex,    // \'hh
    Text,   // a run of plain bytes, line ends left out
    Binary, // the data of \binN
};

struct Token
{
    TokenType type = TokenType::End;
    std::string_view text; // Word: the name; Text and Binary: the bytes
    int param = 0;
    bool hasParam = false;
    char symbol = 0;        // Symbol
    unsigned char byte = 0; // Hex
};

// Splits RTF data into tokens. Never reads past the data: an oversized \binN takes only the
// bytes that are there, an over-long word or number is cut, a bad \'hh is dropped.
class Tokenizer
{
public:
    explicit Tokenizer(std::string_view data)
        : m_data(data)
    { }

    Token next();
    // Skips the rest of the group whose opening brace was the last token, its closing brace
    // included. Returns false when the data ended first.
    bool skipGroup();
    // Whether the next token is the control word of that name, with or without a number.
    bool nextIsWord(std::string_view name) const;
    std::size_t position() const { return m_pos; }

private:
    // Reads a control word after its backslash; fills the name and the parameter.
    void readWord(Token &token);

    std::string_view m_data;
    std::size_t m_pos = 0;
};

} // namespace rtf::detail
