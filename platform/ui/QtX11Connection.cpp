/*
 * Asks Qt's X11 native interface for its xcb connection; a build without xcb always returns null.
 */
#include "platform/ui/QtX11Connection.h"

#include <QGuiApplication>

namespace qk::platform {

xcb_connection_t* qtX11Connection()
{
#if QT_CONFIG(xcb)
    if (const auto* app = qGuiApp) {
        // Null under any other platform plugin.
        if (const auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>())
            return x11->connection();
    }
#endif
    return nullptr;
}

} // namespace qk::platform
