#pragma once

#include <cstdint>
#include <string_view>

// Qt-free so that it builds with the Windows toolchain alone.
namespace qk::platform::win {

// Asks the screen reader, through UI Automation's notification event (Windows 10 1709 and later),
// to speak `text` for the window `window` (an HWND). An assertive notice replaces what is being
// said; a polite one waits its turn. False when the system has no such event or nobody listens.
bool raiseScreenReaderNotice(std::uintptr_t window, std::u16string_view text, bool assertive) noexcept;

} // namespace qk::platform::win
