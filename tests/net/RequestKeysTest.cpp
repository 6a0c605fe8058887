/*
 * Tests how request keys and tokens are made. RequestKey draws one number from a RandomSource and
 * writes its millionths as a plain decimal. ScriptedRandom supplies exact draws here.
 * PasswordForRequest, CorrectionToken and PlaybackToken are pinned to fixed outputs.
 */
#include "net/RequestKeys.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace qk::net;

namespace {

TEST(RequestKey, IsTheMillionthPartAsPlainDecimal)
{
    // 0.1234567 times 1000000 is 123456.7, truncated to 123456, and 0.0000001 gives 0.1, truncated
    // to 0. Out-of-range draws are clamped: 1.0 gives 999999, while negatives and NaN give 0.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {0.0000001, "0"},
        {0.000001, "1"},
        {0.1234567, "123456"},
        {0.5, "500000"},
        {0.9999999, "999999"},
        // A generator out of its range still yields a key the servers accept.
        {1.0, "999999"},
        {-0.25, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& [r, expected] : cases) {
        // Each case gets a fresh source, so the key uses exactly that case's value.
        test::ScriptedRandom random({r});
        EXPECT_EQ(RequestKey(random), QString::fromLatin1(expected)) << "r = " << r;
    }
}

TEST(RequestKey, DrawsAFreshNumberEachTime)
{
    // Two calls consume the two values in order, so no draw is cached or reused.
    test::ScriptedRandom random({0.25, 0.75});
    EXPECT_EQ(RequestKey(random), QStringLiteral("250000"));
    EXPECT_EQ(RequestKey(random), QStringLiteral("750000"));
}

TEST(PasswordForRequest, WebEditionSendsThePasswordAsTyped)
{
    // With "12" as the second argument, the password comes back unchanged, symbols and spaces
    // included.
    EXPECT_EQ(PasswordForRequest(QStringLiteral("p&ss #1"), QStringLiteral("12"), QStringLiteral("20240101")),
              QStringLiteral("p&ss #1"));
}

TEST(PasswordForRequest, OtherEditionsSendTheDigestOfPasswordThenSalt)
{
    EXPECT_EQ(PasswordForRequest(QStringLiteral("secret"), QString(), QStringLiteral("20240101")),
              QStringLiteral("163a665064bc2b0db89cf38d336453c1"));
    // An empty password is still hashed with the salt rather than sent empty.
    EXPECT_EQ(PasswordForRequest(QString(), QString(), QStringLiteral("20240101")),
              QStringLiteral("8696f8389f115a3bbb8208946b990cc1"));
}

TEST(CorrectionToken, HashesWordNumberAndLocalDateAndChangesAtMidnight)
{
    const QString word = QStringLiteral("AbCdEfGh");
    const QString sn = QStringLiteral("123456");
    // The word and number stay fixed and only the local day moves forward by one, yet the token
    // changes.
    EXPECT_EQ(CorrectionToken(word, sn, QDate(2024, 2, 29)), QStringLiteral("1f8d6bd8ab1d6ed0b8e99f9e9dd9d7ff"));
    EXPECT_EQ(CorrectionToken(word, sn, QDate(2024, 3, 1)), QStringLiteral("62e83ac7b1fabc5936e6acd3b1bb6ecd"));
}

TEST(PlaybackToken, JoinsNumberDigestAndRandom)
{
    // The result is the second argument, a 32-digit hex digest and the fifth argument, joined by
    // hyphens.
    EXPECT_EQ(PlaybackToken(QStringLiteral("1234"), QStringLiteral("123456"), QStringLiteral("5678"),
                            QStringLiteral("12345.mp4"), QStringLiteral("4711")),
              QStringLiteral("123456-048275a5db27d305b0a343b303e74d33-4711"));
}

} // namespace
