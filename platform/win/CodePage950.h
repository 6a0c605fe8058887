#pragma once

// Qt-free so that it builds and runs with the Windows toolchain alone.

#include <string>
#include <string_view>

namespace qk::platform::win {

// The text in Windows code page 950 (Big5 with the Windows additions), one "?" for each character
// that has no form in it: a character outside the basic plane and a lone surrogate included, and no
// "best fit" look-alikes, so the bytes are the same as the portable converter's.
std::string codePage950(std::u16string_view text);

// Text in code page 950 as UTF-16, by the system's converter. The caller hands it whole characters
// only (see qk::platform::big5Text).
std::u16string fromCodePage950(std::string_view bytes);

} // namespace qk::platform::win
