#include "platform/win/WindowsVersionWin.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qk::platform::win {

namespace {
using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
}

WindowsVersionNumbers trueWindowsVersion() noexcept
{
    WindowsVersionNumbers numbers;
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr)
        return numbers;
    const FARPROC procedure = GetProcAddress(ntdll, "RtlGetVersion");
    if (procedure == nullptr)
        return numbers;
    // GetProcAddress hands back a generic function pointer; going through void* keeps the
    // conversion free of function-cast warnings.
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(procedure));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion(&info) != 0) // STATUS_SUCCESS
        return numbers;
    numbers.major = info.dwMajorVersion;
    numbers.minor = info.dwMinorVersion;
    return numbers;
}

} // namespace qk::platform::win
