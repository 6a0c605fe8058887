#include "net/ReplyText.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

using namespace qk::net;

namespace {

struct DecodeCase {
    const char* contentType;
    QByteArray body;
    std::u16string expected;
};

TEST(ReplyText, DecodesByTheDeclaredCharset)
{
    const DecodeCase cases[] = {
        // 許 is B3 5C: its trail byte is a backslash in ASCII and must not split the character.
        {"text/html; charset=big5",
         "\xb3\x5c"
         "1",
         u"許1"},
        {"text/plain; charset=\"BIG5\"", "\xa4\xa4\xa4\xe5", u"中文"},
        {"text/plain;charset=Big-5", "\xa4\xa4", u"中"},
        {"text/plain; charset=cn-big5", "\xa4\xa4", u"中"},
        {"text/plain; charset=x-x-big5", "\xa4\xa4", u"中"},
        {"text/plain; charset=cp950", "\xa4\xa4", u"中"},
        {"text/html; charset=utf-8", "\xe4\xb8\xad,1", u"中,1"},
        {"text/html; Charset='UTF8'; format=flowed", "\xe4\xb8\xad", u"中"},
        {"text/html; charset=iso-8859-1", "caf\xe9", u"café"},
        // No charset, an empty header, or a charset nobody knows: UTF-8.
        {"text/plain", "\xe4\xb8\xad", u"中"},
        {"", "\xe4\xb8\xad", u"中"},
        {"text/plain; charset=x-nonsense", "\xe4\xb8\xad", u"中"},
        {"text/plain; charset=", "ok", u"ok"},
        // A byte-order mark is not part of the reply ("1" must stay exactly "1").
        {"text/plain; charset=utf-8",
         "\xef\xbb\xbf"
         "1",
         u"1"},
        // Damaged bytes become replacement characters and take nothing with them.
        {"text/plain; charset=utf-8",
         "\xff"
         "1",
         u"\uFFFD1"},
        {"text/plain", "1\xe4\xb8", u"1\uFFFD\uFFFD"},
        {"text/plain; charset=big5", "1\xa4", u"1\uFFFD"},
        {"text/plain; charset=big5",
         "\xa4"
         "1x",
         u"\uFFFD1x"},
        {"text/plain; charset=big5", "", u""},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeReplyBody(c.body, c.contentType), QString::fromStdU16String(c.expected))
            << c.contentType << " / " << c.body.toHex().toStdString();
    }
}

TEST(ReplyText, CharsetOfReadsTheParameterOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"text/html; charset=Big5", "big5"},
        {"text/html;CHARSET = \"UTF-8\" ", "utf-8"},
        {"text/html; name=charset; charset=big5", "big5"},
        {"charset=big5", ""},
        {"text/html", ""},
        {"text/html; charset=\"", "\""},
    };
    for (const auto& [contentType, expected] : cases)
        EXPECT_EQ(CharsetOf(contentType), QByteArray(expected)) << contentType;
}

} // namespace
