#pragma once

// Plain C++ over user32 and kernel32, free of Qt (checked with mingw-w64).

#include <cstdint>

namespace qk::platform::win {

// The test the Windows program made before it drew a window translucent: the "OS" environment
// variable is set and not empty (it is on every system that has layered windows).
bool osVariableSet();

// SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST, keeping position and size.
void setTopmost(std::uintptr_t handle, bool topmost);

} // namespace qk::platform::win
