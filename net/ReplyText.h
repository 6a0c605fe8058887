#pragma once

#include <QByteArray>
#include <QString>

namespace qk::net {

// The charset parameter of a Content-Type header value, unquoted and lower-case; empty when absent.
QByteArray CharsetOf(const QByteArray& contentType);

// A reply body as text, decoded by the charset its Content-Type declares. Big5 and UTF-8 are
// recognised under their usual spellings; no charset, or one no converter knows, reads as UTF-8.
// Bytes that are not valid in the charset become U+FFFD, a Big5 lead byte cut off at the end
// included, so a damaged reply never compares equal to a valid one.
QString DecodeReplyBody(const QByteArray& body, const QByteArray& contentType);

} // namespace qk::net
