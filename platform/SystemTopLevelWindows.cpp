#include "platform/SystemTopLevelWindows.h"

#include "platform/NullTopLevelWindows.h"

#if defined(Q_OS_WIN)
#include "platform/win/WinTopLevelWindowsQt.h"
#elif defined(QK_HAVE_XCB)
#include "platform/x11/XcbTopLevelWindows.h"
#endif

namespace qk::platform {

std::unique_ptr<TopLevelWindows> makeTopLevelWindows(const QString& qtPlatformName)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(qtPlatformName);
    return std::make_unique<WinTopLevelWindows>();
#elif defined(QK_HAVE_XCB)
    if (qtPlatformName == u"xcb") {
        auto x11 = std::make_unique<XcbTopLevelWindows>();
        if (x11->isConnected())
            return x11;
    }
#else
    Q_UNUSED(qtPlatformName);
#endif
    return std::make_unique<NullTopLevelWindows>();
}

} // namespace qk::platform
