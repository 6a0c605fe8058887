#pragma once

#include "platform/TopLevelWindows.h"

#include <QByteArray>

struct xcb_connection_t;

namespace qk::platform {

// Top-level client windows of the X display in $DISPLAY, through a connection of our own so that
// nothing depends on Qt's platform plugin. Titles come from _NET_WM_NAME (UTF-8) or WM_NAME.
class XcbTopLevelWindows final : public TopLevelWindows {
public:
    explicit XcbTopLevelWindows(const QByteArray& display = {});
    ~XcbTopLevelWindows() override;
    XcbTopLevelWindows(const XcbTopLevelWindows&) = delete;
    XcbTopLevelWindows& operator=(const XcbTopLevelWindows&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    QList<TopLevelWindow> list() override;
    void postClose(std::uint64_t id) override;

private:
    std::uint32_t root() const;
    QList<std::uint32_t> clientWindows() const;
    QString title(std::uint32_t window) const;

    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
    struct AtomIds {
        std::uint32_t clientList = 0, netWmName = 0, utf8String = 0, netWmPid = 0, wmProtocols = 0, wmDeleteWindow = 0,
                      netCloseWindow = 0;
    } m_atoms;
};

} // namespace qk::platform
