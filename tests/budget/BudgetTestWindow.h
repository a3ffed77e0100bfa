// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A real budget window, shown offscreen on the scripted services, with the few ways a test
// reaches into it: its controls by their field names, its items by name, rows to fill.

#include "budget/MyForm2.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"
#include "toolkit/grid/Grid.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class BudgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<MyForm2>(t.services);
        window->show();
    }

    void TearDown() override { testing_support::expectScriptDone(t.dialogs); }

    template<typename Control>
    Control *control(const char *name) const
    {
        return testing_support::findControl<Control>(*window, name);
    }

    toolkit::Grid &grid() const { return *control<toolkit::Grid>("dataGridView1"); }
    QLineEdit *field(const char *name) const { return control<QLineEdit>(name); }
    QString copyBuffer() const { return control<QPlainTextEdit>("textBox4")->toPlainText(); }
    void click(const char *item) const { control<QAction>(item)->trigger(); }
    void press(const char *button) const { control<QPushButton>(button)->click(); }

    // Appends rows of texts in front of the row for new entries.
    void fill(const std::vector<std::vector<QString>> &rows) const
    {
        for (const auto &texts : rows) {
            grid().appendRow(std::vector<toolkit::CellValue>(texts.begin(), texts.end()));
        }
    }
    // A row's cells as their text forms.
    std::vector<QString> rowTexts(int row) const
    {
        std::vector<QString> texts;
        for (int column = 0; column < grid().columnCount(); ++column) {
            texts.push_back(grid().text({row, column}));
        }
        return texts;
    }
    // A budget row: date, item, price, quantity, sum, note, limit.
    static std::vector<QString> purchase(const QString &price, const QString &quantity,
                                         const QString &limit = {})
    {
        return {
            QStringLiteral("19.12.2024"), QStringLiteral("хлеб"), price, quantity, {}, {}, limit};
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    testing_support::TestServices t;
    std::unique_ptr<MyForm2> window;
    QTemporaryDir dir;
};
