#pragma once

#include <QDate>
#include <QString>

namespace qk::platform {
class RandomSource;
}

namespace qk::net {

// Int(r * 1000000) as plain decimal: a fresh request key from 0 to 999999.
QString RequestKey(platform::RandomSource& random);
// The StuPass= value: the password itself in a web edition, otherwise the salted digest.
QString PasswordForRequest(const QString& password, const QString& webCustNo, const QString& passwordSalt);
// Token of the correction login: digest of word, student number and local date (yyyymmdd).
QString CorrectionToken(const QString& tokenWord, const QString& stuSN, const QDate& localDate);
// Playback token value (without "token="): student number, digest and random number joined by "-".
QString PlaybackToken(const QString& constant1, const QString& stuSN, const QString& constant2, const QString& fileName,
                      const QString& randomNumber);

} // namespace qk::net
