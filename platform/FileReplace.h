#pragma once

#include <QString>

namespace qk::platform {

// Copies `from` over `to`. The bytes go to a temporary file beside the target first and are renamed
// over it only when complete, so a failed copy never leaves a half-written target. The copy takes the
// source's permissions (an update copy of an executable stays executable). False when nothing changed.
bool replaceFile(const QString& from, const QString& to);

} // namespace qk::platform
