#pragma once

#include "platform/TopLevelWindows.h"

namespace qk::platform {

// The Qt face of the user32 window list: ANSI titles become Unicode through the system code page.
class WinTopLevelWindows final : public TopLevelWindows {
public:
    QList<TopLevelWindow> list() override;
    void postClose(std::uint64_t id) override;
};

} // namespace qk::platform
