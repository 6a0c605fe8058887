#pragma once

class QWidget;

namespace qk::platform {

// What the window system offers an overlay window: whole-window translucency and the topmost layer.
class WindowEffects {
public:
    virtual ~WindowEffects() = default;
    // Whether setWindowOpacity() will really show through.
    virtual bool translucencySupported() const = 0;
    // Enters or leaves the always-on-top layer without moving or resizing the window.
    virtual void setTopmost(QWidget& window, bool topmost) const = 0;
};

// The running system's effects: on Windows the "OS" environment variable decides translucency as
// it always did there; on X11 a compositing manager must run; offscreen there is none.
class SystemWindowEffects final : public WindowEffects {
public:
    bool translucencySupported() const override;
    void setTopmost(QWidget& window, bool topmost) const override;
};

} // namespace qk::platform
