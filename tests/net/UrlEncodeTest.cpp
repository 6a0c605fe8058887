/*
 * Tests UrlEncodeUtf8. A parameterized table checks the exact escapes at each UTF-8 length
 * boundary and for broken surrogates. A randomized round trip checks two things: the output
 * contains only letters, digits, "-._~" and percent escapes, and QUrl decodes it back to the
 * input.
 */
#include "net/UrlEncode.h"
#include "NetTestSupport.h"

#include <QRandomGenerator>
#include <QUrl>
#include <gtest/gtest.h>

using qk::net::UrlEncodeUtf8;

namespace {

// The name becomes the test's suffix, so googletest needs it to contain only letters, digits and
// underscores.
struct EncodeCase {
    const char* name;
    std::u16string input;
    const char* expected;
};

class UrlEncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTable, EncodesEachCharacterAsItsUtf8Escapes)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(UrlEncodeUtf8(QString::fromStdU16String(c.input)), QString::fromLatin1(c.expected));
}

// The cases sit at the UTF-8 boundaries: U+0080 and U+07FF are the first and last two-byte forms,
// U+0800 and U+FFFF the first and last three-byte forms, and a surrogate pair becomes one
// four-byte form. Each lone or reversed surrogate becomes EF BF BD on its own, and its neighbours
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncodeTable,
    ::testing::Values(
        EncodeCase{"Empty", u"", ""}, EncodeCase{"Unreserved", u"AZaz09-._~", "AZaz09-._~"},
        EncodeCase{"HexDigestAndDigits", u"163a665064bc2b0db89cf38d336453c1", "163a665064bc2b0db89cf38d336453c1"},
        EncodeCase{"SpaceAndAmpersand", u"abc 1&2", "abc%201%262"},
        EncodeCase{"ReservedAscii", u"#+%=?/;:@!*'()", "%23%2B%25%3D%3F%2F%3B%3A%40%21%2A%27%28%29"},
        EncodeCase{"ControlCharacters", u"\r\n\x7f", "%0D%0A%7F"}, EncodeCase{"U0080", u"\u0080", "%C2%80"},
        EncodeCase{"U00E9", u"\u00e9", "%C3%A9"}, EncodeCase{"U07FF", u"\u07ff", "%DF%BF"},
        EncodeCase{"U0800", u"\u0800", "%E0%A0%80"}, EncodeCase{"U4E2D", u"\u4e2d", "%E4%B8%AD"},
        EncodeCase{"UFFFF", std::u16string(1, char16_t(0xFFFF)), "%EF%BF%BF"},
        EncodeCase{"SurrogatePairIsOneCodePoint", u"\U0001F600", "%F0%9F%98%80"},
        EncodeCase{"HighestCodePoint", u"\U0010FFFF", "%F4%8F%BF%BF"},
        EncodeCase{"LoneHighSurrogate", std::u16string{char16_t(0xD83D), u'a'}, "%EF%BF%BDa"},
        EncodeCase{"LoneLowSurrogate", std::u16string{char16_t(0xDE00)}, "%EF%BF%BD"},
        EncodeCase{"HighSurrogateAtEnd", std::u16string{u'a', char16_t(0xD83D)}, "a%EF%BF%BD"},
        EncodeCase{"ReversedPair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "%EF%BF%BD%EF%BF%BD"},
        EncodeCase{"ChineseComment", u"老師講太快 & 聽不清楚",
                   "%E8%80%81%E5%B8%AB%E8%AC%9B%E5%A4%AA%E5%BF%AB%20%26%20%E8%81%BD%E4%B8%8D%E6%B8%85%E6%A5%9A"}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// Whatever the text, the server decodes back exactly what was typed (lone surrogates aside).
TEST(UrlEncode, RandomTextsDecodeBackUnchanged)
{
    // A fixed seed makes every round reproducible.
    QRandomGenerator generator(20240229);
    for (int round = 0; round < 500; ++round) {
        QString text;
        // bounded(12) yields 0 to 11, so empty texts are tested too.
        const int length = generator.bounded(12);
        for (int i = 0; i < length; ++i) {
            // One draw in four is ASCII, so reserved and unreserved ASCII mix with multi-byte
            // characters.
            const auto codePoint = static_cast<char32_t>(generator.bounded(4) == 0 ? generator.bounded(0x80)
                                                                                   : generator.bounded(0x110000));
            // Surrogate values are skipped, since they would turn into U+FFFD and could not
            // round-trip; the text may end up shorter than the drawn length.
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
                continue;
            text += QString::fromUcs4(&codePoint, 1);
        }
        const QString encoded = UrlEncodeUtf8(text);
        for (QChar c : encoded)
            ASSERT_TRUE(c.isLetterOrNumber() || QStringLiteral("-._~%").contains(c)) << encoded.toStdString();
        // toLatin1 loses nothing here because the encoded text is ASCII.
        ASSERT_EQ(QUrl::fromPercentEncoding(encoded.toLatin1()), text);
    }
}

} // namespace
