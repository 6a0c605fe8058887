#pragma once

#include <QString>

namespace qk::net {

// Percent-encodes a query value: every character outside the unreserved set (letters, digits,
// "-", ".", "_", "~") becomes its UTF-8 bytes as %XX in upper-case hex. A valid surrogate pair is
// one code point; a lone surrogate is sent as U+FFFD.
QString UrlEncodeUtf8(const QString& text);

} // namespace qk::net
