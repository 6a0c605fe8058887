/*
 * Checks the MD5 helpers in three ways. Md5HexBytes is compared with fixed hex digests and with
 * Qt's QCryptographicHash for every length from 0 to 320 bytes. Md5Hex is checked on text, which
 * it is expected to hash as the text's Big5 bytes.
 */
#include "net/Md5.h"
#include "NetTestSupport.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using qk::net::Md5Hex;
using qk::net::Md5HexBytes;

namespace {

// Each case pairs raw message bytes with the lowercase hex digest it must produce.
struct DigestCase {
    QByteArray message;
    const char* digest;
};

// RFC 1321 appendix A.5, then the lengths around the padding boundaries (56 bytes leaves no room
// for the length in the first block; 64 fills it exactly).
TEST(Md5, MatchesRfc1321SuiteAndPaddingBoundaries)
{
    // The runs of 'a' from 55 to 65 bytes straddle the padding limit: 55 bytes plus the 0x80
    // marker plus the 8-byte length fill 64 exactly, while 56 forces a second block.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {QByteArray(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {QByteArray(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {QByteArray(63, 'a'), "b06521f39153d618550606be297466d5"},
        {QByteArray(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {QByteArray(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    };
    // Streaming the length names the failing boundary case without printing a long message.
    for (const DigestCase& c : cases)
        EXPECT_EQ(Md5HexBytes(c.message), QString::fromLatin1(c.digest)) << "length " << c.message.size();
}

TEST(Md5, AgreesWithQtForEveryLengthUpToFiveBlocks)
{
    // A fixed seed gives the same bytes on every run, so a failing length can be reproduced.
    QRandomGenerator generator(1321);
    QByteArray message;
    // The hash is taken before the append, so the first round checks the empty message and the
    // last a 320-byte one, exactly five 64-byte blocks.
    for (int length = 0; length <= 320; ++length) {
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Md5).toHex());
        // ASSERT stops at the first wrong length rather than reporting every later one too.
        ASSERT_EQ(Md5HexBytes(message), expected) << "length " << length;
        message.append(static_cast<char>(generator.bounded(256)));
    }
}

TEST(Md5, TextIsHashedAsItsBig5Bytes)
{
    // Must equal the digest of the raw bytes "abc" above, so ASCII text reaches the hash
    // unchanged.
    EXPECT_EQ(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // 許 is B3 5C in Big5: its trail byte is the ASCII backslash.
    EXPECT_EQ(Md5Hex(QStringLiteral("許")), QStringLiteral("e72202123fcb3c3057a310cfafe5238d"));
    // Mixes two-byte characters with ASCII in one message.
    EXPECT_EQ(Md5Hex(QStringLiteral("中文abc")), QStringLiteral("e1a4bb93e58783b006278860f99597dc"));
}

} // namespace
