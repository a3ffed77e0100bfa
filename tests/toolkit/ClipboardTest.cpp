// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// Both clipboards keep what was placed until it is replaced or cleared, and tell an emptied
// clipboard from one that holds an empty text.

#include "toolkit/Clipboard.h"

#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

using namespace toolkit;
using namespace Qt::StringLiterals;

namespace {

template<typename T>
class ClipboardTest : public testing::Test
{
protected:
    void SetUp() override { m_clipboard.clear(); }
    void TearDown() override { m_clipboard.clear(); }
    T m_clipboard;
};

using Implementations = testing::Types<QtClipboard, MemoryClipboard>;
TYPED_TEST_SUITE(ClipboardTest, Implementations);

TYPED_TEST(ClipboardTest, keepsTheLastTextUntilCleared)
{
    Clipboard &clipboard = this->m_clipboard;
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.text(), QString());

    clipboard.setText(u"Молоко\t1\t78,5\t\r\n"_s);
    clipboard.setText(u"Хлеб\t2\t45\t\r\n"_s);
    EXPECT_FALSE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.text(), u"Хлеб\t2\t45\t\r\n"_s);

    clipboard.clear();
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.text(), QString());
    clipboard.clear(); // clearing an empty clipboard is harmless
    EXPECT_TRUE(clipboard.isEmpty());
}

TYPED_TEST(ClipboardTest, anEmptyTextIsStillSomethingPlaced)
{
    Clipboard &clipboard = this->m_clipboard;
    clipboard.setText(QString());
    EXPECT_FALSE(clipboard.isEmpty());
    EXPECT_EQ(clipboard.text(), QString());
}

TYPED_TEST(ClipboardTest, holdsMimeDataWithEveryFormat)
{
    Clipboard &clipboard = this->m_clipboard;
    auto *data = new QMimeData;
    data->setText(u"простой текст"_s);
    data->setHtml(u"<b>текст</b>"_s);
    clipboard.setMimeData(data);
    ASSERT_NE(clipboard.mimeData(), nullptr);
    EXPECT_TRUE(clipboard.mimeData()->hasHtml());
    EXPECT_EQ(clipboard.mimeData()->html(), u"<b>текст</b>"_s);
    EXPECT_EQ(clipboard.text(), u"простой текст"_s);

    // Placing what it holds again keeps it.
    clipboard.setMimeData(const_cast<QMimeData *>(clipboard.mimeData()));
    EXPECT_EQ(clipboard.text(), u"простой текст"_s);

    clipboard.setMimeData(nullptr);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST(MemoryClipboard, suitesDoNotShareIt)
{
    MemoryClipboard first;
    MemoryClipboard second;
    first.setText(u"строка"_s);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(first.text(), u"строка"_s);
}

} // namespace
