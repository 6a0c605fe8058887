/*
 * Lists top-level windows through EnumWindows, which calls collect once per window with the result
 * vector passed as LPARAM, and posts WM_CLOSE to a chosen handle.
 */
#include "platform/win/Win32WindowList.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qk::platform::win {

namespace {

BOOL CALLBACK collect(HWND window, LPARAM context)
{
    auto& windows = *reinterpret_cast<std::vector<NativeWindow>*>(context);
    char buffer[80] = {};
    // A window without a title, or a failed read, returns 0 and gives an empty string.
    const int length = GetWindowTextA(window, buffer, static_cast<int>(sizeof buffer));
    DWORD pid = 0;
    // Compared with this process's id to mark the program's own windows.
    GetWindowThreadProcessId(window, &pid);
    windows.push_back(NativeWindow{reinterpret_cast<std::uintptr_t>(window),
                                   std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0)),
                                   pid == GetCurrentProcessId()});
    return TRUE; // always go on to the next window
}

} // namespace

std::vector<NativeWindow> enumerateTopLevelWindows()
{
    std::vector<NativeWindow> windows;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void postCloseRequest(std::uintptr_t handle)
{
    PostMessageA(reinterpret_cast<HWND>(handle), WM_CLOSE, 0, 0);
}

} // namespace qk::platform::win
