// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// A real calculation window, shown offscreen on the scripted services, with the few ways a test
// reaches into it: its controls by their field names, its items by name, and the main menu
// windows it asks for when it returns.

#include "calc/MyForm3.h"
#include "tables/TextBoxes.h"
#include "tests/support/Controls.h"
#include "tests/support/TestServices.h"
#include "toolkit/Application.h"
#include "toolkit/grid/Grid.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.services.makeMainMenu = [this](toolkit::Services &) {
            auto *menu = new toolkit::Form;
            menus.emplace_back(menu);
            return menu;
        };
        window = std::make_unique<MyForm3>(t.services);
        window->show();
    }

    void TearDown() override
    {
        testing_support::expectScriptDone(t.dialogs);
        for (const QPointer<toolkit::Form> &menu : menus) {
            delete menu.data();
        }
    }

    template<typename Control>
    Control *control(const char *name) const
    {
        return testing_support::findControl<Control>(*window, name);
    }

    toolkit::Grid &grid() const { return *control<toolkit::Grid>("dataGridView1"); }
    void click(const char *item) const { control<QAction>(item)->trigger(); }
    void press(const char *button) const { control<QPushButton>(button)->click(); }
    // The text of a text box (textBox1 … textBox6).
    QString box(const char *name) const { return tables::textOf(control<QWidget>(name)); }
    void setBox(const char *name, const QString &text) const
    {
        tables::setTextOf(control<QWidget>(name), text);
    }

    // Rows of texts in front of the row for new entries.
    void fill(const std::vector<std::vector<QString>> &rows) const
    {
        for (const auto &texts : rows) {
            grid().appendRow(std::vector<toolkit::CellValue>(texts.begin(), texts.end()));
        }
    }
    // A drag from one cell to another: that cell becomes current, the block is selected.
    void drag(toolkit::CellRef from, toolkit::CellRef to) const
    {
        grid().setCurrentCell(from);
        grid().selectCell(to, true);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    testing_support::TestServices t;
    std::unique_ptr<MyForm3> window;
    std::vector<QPointer<toolkit::Form>> menus;
    QTemporaryDir dir;
};
