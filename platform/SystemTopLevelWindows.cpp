/*
 * Chooses the top-level window enumerator at compile time: user32 on Windows, XCB when built with
 * it and Qt runs on "xcb", and the empty NullTopLevelWindows otherwise.
 */
#include "platform/SystemTopLevelWindows.h"

#include "platform/NullTopLevelWindows.h"

#if defined(Q_OS_WIN)
#include "platform/win/WinTopLevelWindowsQt.h"
#elif defined(QK_HAVE_XCB)
#include "platform/x11/XcbTopLevelWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace qk::platform {

std::unique_ptr<TopLevelWindows> makeTopLevelWindows(const QString& qtPlatformName, xcb_connection_t* x11)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(qtPlatformName);
    Q_UNUSED(x11);
    return std::make_unique<WinTopLevelWindows>();
#elif defined(QK_HAVE_XCB)
    // The program's own connection is tried first. The screen comes from $DISPLAY: ":0.1" gives
    // screen 1, and a parse failure gives 0.
    if (qtPlatformName == u"xcb" && x11 != nullptr) {
        char* host = nullptr;
        int display = 0;
        int screen = 0;
        if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
            screen = 0;
        std::free(host);
        auto shared = std::make_unique<XcbTopLevelWindows>(x11, screen);
        if (shared->isConnected())
            return shared;
    }
    // Reached when no connection was given or the shared one is not connected. A connection of its
    // own is tried; if that fails too, the empty list is used.
    if (qtPlatformName == u"xcb") {
        auto x11 = std::make_unique<XcbTopLevelWindows>();
        if (x11->isConnected())
            return x11;
    }
#else
    Q_UNUSED(qtPlatformName);
    Q_UNUSED(x11);
#endif
    return std::make_unique<NullTopLevelWindows>();
}

} // namespace qk::platform
