#pragma once

#include "platform/MousePointer.h"

namespace qk::platform {

// Keeps at most one override cursor, so the pointer is a state and never a stack.
class QtMousePointer final : public MousePointer {
public:
    void set(Pointer pointer) override;
    Pointer current() const override { return m_current; }

private:
    Pointer m_current = Pointer::Default;
};

} // namespace qk::platform
