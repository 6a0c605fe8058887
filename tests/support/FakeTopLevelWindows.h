#pragma once

#include "platform/TopLevelWindows.h"

namespace qk::test {

// A scripted desktop of windows. add() returns the id; postClose() records the id (and removes the
// window unless keepClosedWindows is set, for tests of windows that ignore the request).
class FakeTopLevelWindows final : public platform::TopLevelWindows {
public:
    std::uint64_t add(const QString& title, bool ownProcess = false)
    {
        m_windows.append({++m_lastId, title, ownProcess});
        return m_lastId;
    }
    QList<platform::TopLevelWindow> list() override { return m_windows; }
    void postClose(std::uint64_t id) override
    {
        m_closed.append(id);
        if (!keepClosedWindows)
            m_windows.removeIf([id](const platform::TopLevelWindow& w) { return w.id == id; });
    }
    const QList<std::uint64_t>& closeRequests() const { return m_closed; }
    bool keepClosedWindows = false;

private:
    QList<platform::TopLevelWindow> m_windows;
    QList<std::uint64_t> m_closed;
    std::uint64_t m_lastId = 100;
};

} // namespace qk::test
