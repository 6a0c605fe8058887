#pragma once

#include "platform/TopLevelWindows.h"

namespace qk::platform {

// For window systems that let a client neither list nor close other programs' windows (Wayland).
class NullTopLevelWindows final : public TopLevelWindows {
public:
    QList<TopLevelWindow> list() override { return {}; }
    void postClose(std::uint64_t) override {}
};

} // namespace qk::platform
