/*
 * Builds the values that go into server requests: random keys, the password parameter and
 * MD5-based tokens.
 */
#include "net/RequestKeys.h"

#include "net/Md5.h"
#include "platform/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace qk::net {

QString RequestKey(platform::RandomSource& random)
{
    // Example: r = 0.1234567 gives 123456. r = 1.0 would give 1000000 and is clamped to 999999.
    const double scaled = std::floor(random.next() * 1000000.0);
    // A generator that strays outside [0, 1) must still give a key the servers accept.
    const auto key = scaled >= 0.0 ? static_cast<qint64>(std::min(scaled, 999999.0)) : qint64{0};
    return QString::number(key);
}

QString PasswordForRequest(const QString& password, const QString& webCustNo, const QString& passwordSalt)
{
    if (!webCustNo.isEmpty())
        return password;
    return Md5Hex(password + passwordSalt);
}

QString CorrectionToken(const QString& tokenWord, const QString& stuSN, const QDate& localDate)
{
    return Md5Hex(tokenWord + stuSN + localDate.toString(u"yyyyMMdd"));
}

QString PlaybackToken(const QString& constant1, const QString& stuSN, const QString& constant2, const QString& fileName,
                      const QString& randomNumber)
{
    const QString digest = Md5Hex(constant1 + stuSN + constant2 + fileName + randomNumber);
    // The same random number is hashed into the digest and also appended in the clear.
    return stuSN + u'-' + digest + u'-' + randomNumber;
}

} // namespace qk::net
