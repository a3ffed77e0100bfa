// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The editor window under test: a real MyForm1 with the scripted service bundle, shown
// offscreen, its controls found by their names as a user's clicks would reach them.

#include "editor/MyForm1.h"

#include "tests/support/Keys.h"
#include "tests/support/TestServices.h"
#include "toolkit/Form.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace editor_tests {

class EditorWindow : public testing::Test
{
protected:
    EditorWindow()
    {
        ts.services.makeMainMenu = [this](toolkit::Services &) {
            auto *menu = new toolkit::Form;
            menus.emplace_back(menu);
            return menu;
        };
        window = std::make_unique<MyForm1>(ts.services);
        window->show();
    }

    ~EditorWindow() override
    {
        window.reset();
        for (const QPointer<toolkit::Form> &menu : menus) {
            delete menu.data();
        }
        MyForm1::startLine = 0;
        MyForm1::startChar = 0;
    }

    void TearDown() override { testing_support::expectScriptDone(ts.dialogs); }

    QTextEdit &area() const
    {
        return *window->findChild<QTextEdit *>(QStringLiteral("richTextBox1"));
    }
    QTextDocument &document() const { return *area().document(); }

    void trigger(const QString &name) const
    {
        QAction *item = window->findChild<QAction *>(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->trigger();
    }

    void click(const QString &name) const
    {
        QPushButton *button = window->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    // Text put in place as a file would: nothing marked modified, no formatting carried over.
    void setText(const QString &text) const
    {
        document().setPlainText(text);
        document().setModified(false);
    }

    // Text the user types at the end: the document is marked modified.
    void type(const QString &text) const
    {
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        area().setTextCursor(cursor);
        testing_support::typeText(&area(), text);
    }

    void select(int start, int end) const
    {
        QTextCursor cursor(&document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        area().setTextCursor(cursor);
    }

    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(&document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    QString path(const QString &name) const { return files.filePath(name); }

    testing_support::TestServices ts;
    std::vector<QPointer<toolkit::Form>> menus; // closing deletes them
    std::unique_ptr<MyForm1> window;
    QTemporaryDir files;
};

} // namespace editor_tests
