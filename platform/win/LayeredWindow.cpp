#include "platform/win/LayeredWindow.h"

#include <windows.h>

namespace qk::platform::win {

bool osVariableSet()
{
    wchar_t value[8];
    // The length without the terminator, or 0 when unset or empty; a long value reports its needed size.
    return GetEnvironmentVariableW(L"OS", value, 8) > 0;
}

void setTopmost(std::uintptr_t handle, bool topmost)
{
    SetWindowPos(reinterpret_cast<HWND>(handle), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace qk::platform::win
