/*
 * Wraps MoveFileExW and casts the char16_t paths to wchar_t, which holds 16-bit units on Windows;
 * any nonzero return counts as success.
 */
#include "platform/win/MoveReplacing.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace qk::platform::win {

bool moveReplacing(const std::u16string& from, const std::u16string& to)
{
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.c_str()), reinterpret_cast<const wchar_t*>(to.c_str()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace qk::platform::win
