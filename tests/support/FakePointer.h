#pragma once

#include "platform/MousePointer.h"

#include <QList>

namespace qk::test {

// Keeps the pointer state and every change, so a test can check the hourglass came and went.
class FakePointer final : public platform::MousePointer {
public:
    void set(platform::Pointer pointer) override
    {
        m_current = pointer;
        m_history.append(pointer);
    }
    platform::Pointer current() const override { return m_current; }
    const QList<platform::Pointer>& history() const { return m_history; }

private:
    platform::Pointer m_current = platform::Pointer::Default;
    QList<platform::Pointer> m_history;
};

} // namespace qk::test
