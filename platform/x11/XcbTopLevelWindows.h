#pragma once

#include "platform/TopLevelWindows.h"

#include <QByteArray>

struct xcb_connection_t;

namespace qk::platform {

// Top-level client windows of an X display. Titles come from _NET_WM_NAME (UTF-8) or WM_NAME.
class XcbTopLevelWindows final : public TopLevelWindows {
public:
    // Through a connection of its own to `display` ($DISPLAY when empty).
    explicit XcbTopLevelWindows(const QByteArray& display = {});
    // Through a connection the program already has (Qt's own), which it keeps and closes itself:
    // a second connection at start costs its set-up and its round trips for nothing. Errors of its
    // queries (a window gone meanwhile) come back to this class, not to the connection's owner.
    XcbTopLevelWindows(xcb_connection_t* shared, int screen);
    ~XcbTopLevelWindows() override;
    XcbTopLevelWindows(const XcbTopLevelWindows&) = delete;
    XcbTopLevelWindows& operator=(const XcbTopLevelWindows&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    QList<TopLevelWindow> list() override;
    void postClose(std::uint64_t id) override;

private:
    void internAtoms();
    std::uint32_t root() const;
    QList<std::uint32_t> clientWindows() const;
    QString title(std::uint32_t window) const;

    xcb_connection_t* m_connection = nullptr;
    bool m_ownsConnection = false;
    int m_screen = 0;
    struct AtomIds {
        std::uint32_t clientList = 0, netWmName = 0, utf8String = 0, netWmPid = 0, wmProtocols = 0, wmDeleteWindow = 0,
                      netCloseWindow = 0;
    } m_atoms;
};

} // namespace qk::platform
