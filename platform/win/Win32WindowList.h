#pragma once

// Plain C++ over user32, free of Qt so that it builds with any Windows toolchain (checked with mingw-w64).

#include <cstdint>
#include <string>
#include <vector>

namespace qk::platform::win {

struct NativeWindow {
    std::uintptr_t handle = 0;
    std::string ansiTitle; // GetWindowTextA into 80 bytes: at most 79 bytes in the system code page
    bool ownProcess = false;
};

// Every top-level window, in EnumWindows order.
std::vector<NativeWindow> enumerateTopLevelWindows();

// PostMessageA(WM_CLOSE, 0, 0): returns at once; the window may ignore it.
void postCloseRequest(std::uintptr_t handle);

} // namespace qk::platform::win
