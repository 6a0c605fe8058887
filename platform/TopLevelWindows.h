#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace qk::platform {

struct TopLevelWindow {
    std::uint64_t id = 0;
    QString title;           // as the window system reports it, cut to 79 bytes of its native encoding
    bool ownProcess = false; // belongs to this process
};

// Other programs' top-level windows. On a window system that allows neither listing nor closing
// foreign windows (Wayland) the list is empty.
class TopLevelWindows {
public:
    virtual ~TopLevelWindows() = default;
    virtual QList<TopLevelWindow> list() = 0;
    // Posts a close request and returns at once.
    virtual void postClose(std::uint64_t id) = 0;
};

} // namespace qk::platform
