// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// Helpers shared by the RTF tests: reading fixtures into documents and looking at their runs.

#include "editor/rtf/Rtf.h"

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace rtf_test {

// An RTF fixture written in UTF-8 for legibility, with every non-ASCII character turned into
// \uN? as writers do (one fallback character, the default \uc1).
inline QByteArray fixture(const QByteArray &utf8)
{
    QByteArray out;
    const QString text = QString::fromUtf8(utf8);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        }
    }
    return out;
}

// Reads RTF that must be accepted; the test fails with the reader's message otherwise.
// A document and the text it reads as, for a table of cases.
struct TextCase
{
    const char *name;
    QByteArray rtf;
    QString text; // paragraphs joined by '\n'
};

inline void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

inline std::unique_ptr<QTextDocument> readDocument(const QByteArray &data)
{
    auto document = std::make_unique<QTextDocument>();
    QString error;
    EXPECT_TRUE(rtf::read(data, *document, &error)) << error.toStdString();
    return document;
}

// The document's text with paragraphs joined by '\n' and line breaks shown as U+2028.
inline QString textOf(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs.append(block.text());
    }
    return paragraphs.join(QLatin1Char('\n'));
}

struct Fragment
{
    QString text;
    QTextCharFormat format;
};

// The text fragments of all paragraphs, in order.
inline std::vector<Fragment> fragmentsOf(const QTextDocument &document)
{
    std::vector<Fragment> fragments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            fragments.push_back({it.fragment().text(), it.fragment().charFormat()});
        }
    }
    return fragments;
}

// The character format at the first occurrence of the text.
inline QTextCharFormat formatAt(const QTextDocument &document, const QString &text)
{
    for (const Fragment &fragment : fragmentsOf(document)) {
        if (fragment.text.contains(text)) {
            return fragment.format;
        }
    }
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return {};
}

inline QString familyOf(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.constFirst();
}

} // namespace rtf_test
