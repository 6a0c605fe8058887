/*
 * Writes UTF-8 bytes to stdout and flushes them; on Windows it first attaches once to the parent's
 * console.
 */
#include "platform/Console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qk::platform {

void writeToConsole(const QByteArray& utf8)
{
#ifdef Q_OS_WIN
    // Tried only on the first call; without a parent console, stdout is left as it is.
    static const bool attached = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return false;
        SetConsoleOutputCP(CP_UTF8);
        std::freopen("CONOUT$", "w", stdout);
        return true;
    }();
    (void)attached;
#endif
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    std::fflush(stdout);
}

} // namespace qk::platform
