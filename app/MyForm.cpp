// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "app/MyForm.h"

#include "budget/MyForm2.h"
#include "calc/MyForm3.h"
#include "editor/MyForm1.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Navigation.h"
#include "toolkit/Services.h"

using namespace Qt::StringLiterals;

MyForm::MyForm(toolkit::Services &services, QWidget *parent)
    : Form(parent)
    , m_services(services)
{
    InitializeComponent();
}

void MyForm::button1_Click()
{
    toolkit::handOver(*this, new MyForm1(m_services));
}

void MyForm::button2_Click()
{
    toolkit::handOver(*this, new MyForm3(m_services));
}

void MyForm::button3_Click()
{
    toolkit::handOver(*this, new MyForm2(m_services));
}

void MyForm::button4_Click()
{
    toolkit::Application::Exit();
}

void MyForm::закрытьToolStripMenuItem_Click()
{
    // Objects are released as soon as they are unreferenced, so nothing is left to reclaim.
    toolkit::Application::Exit();
}

void MyForm::menuStrip1_ItemClicked() { }

void MyForm::MyForm_Load() { }

void MyForm::MyForm_FormClosing(toolkit::FormClosingEventArgs &e)
{
    // Another main menu window closed by the user has asked already; one question is enough.
    if (e.reason == toolkit::CloseReason::ApplicationExitCall
        && qobject_cast<MyForm *>(toolkit::Application::exitInitiator())) {
        return;
    }
    const toolkit::Answer answer = m_services.dialogs.askYesNo(
        u"Вы действительно хотите выйти из этой программы?"_s, u"Вы уверены?"_s);
    if (answer != toolkit::Answer::Yes) {
        e.cancel = true;
        return;
    }
    // A Yes on the title bar ends the program: the hidden tool windows ask their own questions
    // first, so that nothing unsaved is lost without a word, and a Cancel there keeps it running.
    if (e.reason == toolkit::CloseReason::UserClosing && !toolkit::Application::ExitFrom(this)) {
        e.cancel = true;
    }
}

void MyForm::onFormClosing(toolkit::FormClosingEventArgs &e)
{
    MyForm_FormClosing(e);
}

void MyForm::onLoad()
{
    MyForm_Load();
}
