#pragma once

namespace qk::platform {

enum class Pointer { Default, Hourglass };

// One application-wide pointer state, not a stack: setting Default always restores the arrow.
class MousePointer {
public:
    virtual ~MousePointer() = default;
    virtual void set(Pointer pointer) = 0;
    virtual Pointer current() const = 0;
};

} // namespace qk::platform
