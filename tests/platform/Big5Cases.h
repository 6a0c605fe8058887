#pragma once

// Texts and their bytes in the Traditional Chinese ANSI code page, shared by the portable converter's
// test and the Windows one's (which runs without Qt), so both must give the same bytes.

#include <string_view>

namespace qk::test {

struct Big5Case {
    const char* what;
    std::u16string_view text;
    std::string_view bytes;
};

inline constexpr char16_t loneHigh[] = {u'a', 0xD800, u'b'};
inline constexpr char16_t lowThenHigh[] = {0xDC00, 0xD800};

// clang-format off
inline constexpr Big5Case big5Cases[] = {
    {"empty", u"", ""},
    {"ASCII", u"Login 1234 ~!@#$%^&*()_+{}|:\"<>?", "Login 1234 ~!@#$%^&*()_+{}|:\"<>?"},
    {"common", u"第一片補課", "\xb2\xc4\xa4\x40\xa4\xf9\xb8\xc9\xbd\xd2"},
    {"ASCII between", u"(剩5點)", "(\xb3\xd1" "5" "\xc2\x49)"},
    {"trail byte is a backslash", u"許功蓋", "\xb3\x5c\xa5\x5c\xbb\x5c"},
    {"rare", u"兙讌", "\xa2\x59\xf8\x40"},
    {"Windows additions", u"碁銹龘═╔€", "\xf9\xd6\xf9\xd7\xf9\xd5\xf9\xf9\xf9\xdd\xa3\xe1"},
    {"no form", u"\u00e4\u2015\u5f5c한", "????"},
    {"mixed", u"中a한b", "\xa4\xa4" "a?b"},
    {"outside the basic plane", u"x😀y", "x?y"},
    {"lone high surrogate", std::u16string_view(loneHigh, 3), "a?b"},
    {"low then high surrogate", std::u16string_view(lowThenHigh, 2), "??"},
};
// clang-format on

} // namespace qk::test
