// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 Разработчики Зоремки

#include "toolkit/Guard.h"

#include "toolkit/Dialogs.h"

#include <exception>
#include <new>

namespace toolkit {

bool guarded(Dialogs &dialogs, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Refusal &error) {
        // A refusal is written for a person (in Russian).
        dialogs.message(
            QStringLiteral("Команда не выполнена: %1.").arg(QString::fromUtf8(error.what())));
    } catch (const std::bad_alloc &) {
        dialogs.message(QStringLiteral("Команда не выполнена: не хватило памяти."));
    } catch (...) {
        // Any other text is the program's own (English, a function name): never shown.
        dialogs.message(QStringLiteral("Команда не выполнена из-за внутренней ошибки."));
    }
    return false;
}

} // namespace toolkit
