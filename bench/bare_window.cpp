// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// links:
// The reference for the desktop footprint benchmark: a bare Qt window with a menu and a button,
// started the way the program starts (an application object, one window, its loop), at the
// main menu's design size.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Закрыть"));
    auto *button = new QPushButton(QStringLiteral("Кнопка"));
    window.setCentralWidget(button);
    window.resize(1332, 783);
    window.show();
    return QApplication::exec();
}
