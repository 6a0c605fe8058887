#pragma once

// Qt-free so that it builds and runs with the Windows toolchain alone.

#include <string>

namespace qk::platform::win {

// Moves `from` onto `to` in one step, replacing a file already there (MoveFileExW with
// MOVEFILE_REPLACE_EXISTING, written through to the disk). False, with both left as they were, when
// the target is in use, is a folder, or the move crosses volumes. mingw-w64's GCC 12 std::filesystem::rename
// refuses to replace an existing file, so the portable call cannot be used for this on Windows.
bool moveReplacing(const std::u16string& from, const std::u16string& to);

} // namespace qk::platform::win
