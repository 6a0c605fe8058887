#pragma once

#include <QString>

namespace qk::demo {

// MD5 of a text in the servers' code page (Big5; ASCII stays ASCII), as 32 lower-case hex digits.
// Computed by OpenSSL, independently of the client's digest.
QString md5Hex(const QString& text);

} // namespace qk::demo
