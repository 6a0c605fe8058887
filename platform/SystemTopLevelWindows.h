#pragma once

#include "platform/TopLevelWindows.h"

#include <QString>
#include <memory>

namespace qk::platform {

// The window enumeration that works on the Qt platform in use ("xcb", "windows", ...): X11 and
// user32 have real ones, everything else gets the empty list.
std::unique_ptr<TopLevelWindows> makeTopLevelWindows(const QString& qtPlatformName);

} // namespace qk::platform
