#pragma once

#include <QByteArray>
#include <QString>

namespace qk::net {

// MD5 (RFC 1321) of raw bytes, as 32 lower-case hex digits.
QString Md5HexBytes(const QByteArray& bytes);
// MD5 of a text encoded in the Traditional Chinese ANSI code page (Big5; ASCII stays ASCII).
QString Md5Hex(const QString& text);

} // namespace qk::net
