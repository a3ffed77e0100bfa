// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "Tokenizer.h"

#include <algorithm>
#include <climits>

namespace rtf::detail {

namespace {

// Turns RTF bytes into tokens by moving one cursor, m_pos, forward over a view of the data. next()
// picks the token kind from the byte at the cursor and hands backslash-letter sequences to
// readWord(), which skipGroup() also uses so that both measure \binN alike. nextIsWord() looks
// ahead without moving the cursor. Token text is a view and not a copy, so the caller's buffer
// must outlive the tokens.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is not a hex digit, which next() tests before it combines two
// digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Control words are at most 32 letters and parameters at most 10 digits long; anything longer
// is malformed and is cut rather than overflowing.
constexpr std::size_t kMaxWordLength = 32;
// Ten digits reach at most 9,999,999,999, which fits long long, so the sum in readWord() cannot
// overflow before it is clamped.
constexpr int kMaxDigits = 10;

} // namespace

void Tokenizer::readWord(Token &token)
{
    const std::size_t start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos])) {
        ++m_pos;
    }
    token.type = TokenType::Word;
    // Only the name is cut: the cursor is already past every letter, so the surplus does not come
    // back as text.
    token.text = m_data.substr(start, std::min(m_pos - start, kMaxWordLength));
    bool negative = false;
    // A minus belongs to the word only when a digit follows; otherwise it stays in the data as
    // text.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        long long value = 0;
        int digits = 0;
        while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            if (digits < kMaxDigits) {
                value = value * 10 + (m_data[m_pos] - '0');
            }
            ++digits;
            ++m_pos;
        }
        value = negative ? -value : value;
        // For example, 9999999999 becomes 2147483647.
        token.param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
        token.hasParam = true;
    }
    // One space ends the word and is swallowed; a second one is text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ') {
        ++m_pos;
    }
}

Token Tokenizer::next()
{
    Token token;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            token.type = TokenType::GroupOpen;
            return token;
        }
        if (c == '}') {
            ++m_pos;
            token.type = TokenType::GroupClose;
            return token;
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (c != '\\') {
            const std::size_t start = m_pos;
            while (m_pos < m_data.size()) {
                const char d = m_data[m_pos];
                if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') {
                    break;
                }
                ++m_pos;
            }
            token.type = TokenType::Text;
            token.text = m_data.substr(start, m_pos - start);
            return token;
        }
        ++m_pos;
        if (m_pos >= m_data.size()) {
            break;
        }
        const char s = m_data[m_pos];
        if (isLetter(s)) {
            readWord(token);
            if (token.text == "bin" && token.hasParam) {
                // The data starts right at the cursor, since readWord() has taken the delimiting
                // space. A zero or negative count gives an empty Binary token.
                const std::size_t length = token.param > 0
                    ? std::min<std::size_t>(std::size_t(token.param), m_data.size() - m_pos)
                    : 0;
                token = Token{};
                token.type = TokenType::Binary;
                token.text = m_data.substr(m_pos, length);
                m_pos += length;
            }
            return token;
        }
        ++m_pos;
        if (s == '\'') {
            // Without two hex digits only \' is consumed, so \'zz goes on as the text zz.
            if (m_pos + 1 < m_data.size() && hexValue(m_data[m_pos]) >= 0
                && hexValue(m_data[m_pos + 1]) >= 0) {
                token.type = TokenType::Hex;
                // For \'e9 this is 14 * 16 + 9 = 233.
                token.byte = static_cast<unsigned char>(hexValue(m_data[m_pos]) * 16
                                                        + hexValue(m_data[m_pos + 1]));
                m_pos += 2;
                return token;
            }
            continue;
        }
        // After a backslash and CR LF, the LF is left for the next call, which skips it, so one
        // par results.
        if (s == '\r' || s == '\n') {
            token.type = TokenType::Word;
            token.text = "par";
            return token;
        }
        token.type = TokenType::Symbol;
        token.symbol = s;
        return token;
    }
    token.type = TokenType::End;
    return token;
}

bool Tokenizer::nextIsWord(std::string_view name) const
{
    std::size_t pos = m_pos;
    while (pos < m_data.size() && (m_data[pos] == '\r' || m_data[pos] == '\n')) {
        ++pos;
    }
    if (pos >= m_data.size() || m_data[pos] != '\\'
        || m_data.substr(pos + 1, name.size()) != name) {
        return false;
    }
    pos += 1 + name.size();
    // A letter here means a longer word: "par" does not match \pard.
    return pos >= m_data.size() || !isLetter(m_data[pos]);
}

bool Tokenizer::skipGroup()
{
    // The group's own opening brace is already consumed, hence one.
    std::size_t depth = 1;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++depth;
            ++m_pos;
        } else if (c == '}') {
            ++m_pos;
            if (--depth == 0) {
                return true;
            }
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos < m_data.size() && isLetter(m_data[m_pos])) {
                // Binary data may hold braces, so \binN must be honoured while skipping too.
                Token word;
                readWord(word);
                if (word.text == "bin" && word.param > 0) {
                    m_pos += std::min<std::size_t>(std::size_t(word.param), m_data.size() - m_pos);
                }
            } else if (m_pos < m_data.size()) {
                // Stepping over the escaped character keeps \{ and \} out of the depth count.
                ++m_pos;
            }
        } else {
            const std::size_t next = m_data.find_first_of("{}\\", m_pos);
            m_pos = next == std::string_view::npos ? m_data.size() : next;
        }
    }
    return false;
}

} // namespace rtf::detail
