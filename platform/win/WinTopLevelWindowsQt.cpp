#include "platform/win/WinTopLevelWindowsQt.h"

#include "platform/win/Win32WindowList.h"

namespace qk::platform {

QList<TopLevelWindow> WinTopLevelWindows::list()
{
    QList<TopLevelWindow> result;
    for (const auto& window : win::enumerateTopLevelWindows()) {
        // On Windows the local 8-bit encoding is the ANSI code page (Big5 on Traditional Chinese systems).
        result.append(TopLevelWindow{
            window.handle,
            QString::fromLocal8Bit(window.ansiTitle.data(), static_cast<qsizetype>(window.ansiTitle.size())),
            window.ownProcess});
    }
    return result;
}

void WinTopLevelWindows::postClose(std::uint64_t id)
{
    win::postCloseRequest(static_cast<std::uintptr_t>(id));
}

} // namespace qk::platform
