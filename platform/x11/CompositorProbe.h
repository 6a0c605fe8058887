#pragma once

// Plain C++ over xcb, free of Qt.

namespace qk::platform::x11 {

// Whether a compositing manager runs on the default screen of `display` ($DISPLAY when null):
// the _NET_WM_CM_S<screen> selection has an owner. Without one, window opacity draws nothing.
bool compositingManagerRunning(const char* display = nullptr);

} // namespace qk::platform::x11
