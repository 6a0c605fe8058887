#pragma once

// Qt-free so that it builds with the Windows toolchain alone.
namespace qk::platform::win {

struct WindowsVersionNumbers {
    unsigned long major = 0;
    unsigned long minor = 0;
};

// The version the system really runs. GetVersionEx answers 6.2 on 8.1 and later to programs
// without a compatibility manifest, so the numbers come from ntdll's RtlGetVersion, which does not
// pretend. Both numbers stay 0 when the system cannot tell.
WindowsVersionNumbers trueWindowsVersion() noexcept;

} // namespace qk::platform::win
