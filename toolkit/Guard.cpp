#include "toolkit/Guard.h"

#include "toolkit/Dialogs.h"

#include <exception>

namespace toolkit {

bool guarded(Dialogs &dialogs, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        dialogs.message(
            QStringLiteral("Команда не выполнена: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        dialogs.message(QStringLiteral("Команда не выполнена из-за внутренней ошибки."));
    }
    return false;
}

} // namespace toolkit
