// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#pragma once

// The main menu window. It holds nothing but its controls: four buttons that open a fresh tool
// window (hiding this one, which stays alive) or make the exit request, and a "Файл" menu whose
// "Закрыть" makes the exit request too. Before it closes, by its title bar or during an exit
// request, it asks the exit question; a Yes on a title-bar close ends the whole program, after the
// hidden tool windows have been asked their own questions.

#include "toolkit/Form.h"

class QMenu;
class QMenuBar;
class QAction;
class QPushButton;

namespace toolkit {
struct Services;
}

class MyForm : public toolkit::Form
{
    Q_OBJECT
public:
    explicit MyForm(toolkit::Services &services, QWidget *parent = nullptr);

    void button1_Click();
    void button2_Click();
    void button3_Click();
    void button4_Click();
    void закрытьToolStripMenuItem_Click();
    void menuStrip1_ItemClicked();
    void MyForm_Load();
    void MyForm_FormClosing(toolkit::FormClosingEventArgs &e);

protected:
    void onFormClosing(toolkit::FormClosingEventArgs &e) override;
    void onLoad() override;

private:
    void InitializeComponent();
    void buildMenus();
    void buildButtons();
    void wire();

    toolkit::Services &m_services;

    QMenuBar *menuStrip1 = nullptr;
    QMenu *файлToolStripMenuItem = nullptr;
    QAction *закрытьToolStripMenuItem = nullptr;
    QPushButton *button1 = nullptr;
    QPushButton *button2 = nullptr;
    QPushButton *button3 = nullptr;
    QPushButton *button4 = nullptr;
};
