// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

// The start the fuzz targets that draw have in common: a Qt GUI application on the offscreen
// platform, made before the first input. One source file of each such target includes it.

#pragma once

#include <QByteArray>
#include <QGuiApplication>

// Qt keeps process-wide state that is never freed, and LeakSanitizer's check at exit trips over
// Qt's threads: leaks are not what these targets look for.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}

// The application is given the program's name alone: libFuzzer's flags are not for Qt.
extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *args[] = {(*argv)[0], nullptr};
    static QGuiApplication app(argc, args);
    return 0;
}
