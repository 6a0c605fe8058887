#pragma once

#include "platform/TopLevelWindows.h"

#include <QString>
#include <memory>

struct xcb_connection_t;

namespace qk::platform {

// The window enumeration that works on the Qt platform in use ("xcb", "windows", ...): X11 and
// user32 have real ones, everything else gets the empty list. On X11 it goes through `x11`, the
// program's own connection, when given (screen from $DISPLAY), else through a connection of its own.
std::unique_ptr<TopLevelWindows> makeTopLevelWindows(const QString& qtPlatformName, xcb_connection_t* x11 = nullptr);

} // namespace qk::platform
