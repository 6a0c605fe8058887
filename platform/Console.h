#pragma once

#include <QByteArray>

namespace qk::platform {

// Writes to the terminal the program was started from. On Windows the program is a windowed one,
// which has no console of its own: it writes to its parent's console when there is one.
void writeToConsole(const QByteArray& utf8);

} // namespace qk::platform
