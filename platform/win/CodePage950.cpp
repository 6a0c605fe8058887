/*
 * Converts between UTF-16 and code page 950 with the Windows converter. Encoding splits the text
 * at surrogates, converts each plain run with no best-fit mapping, and writes one "?" for each
 * pair or lone surrogate. Decoding hands the bytes to the converter whole.
 */
#include "platform/win/CodePage950.h"

#include <windows.h>

namespace qk::platform::win {

namespace {

void appendConverted(std::string& out, const char16_t* units, int count)
{
    // WideCharToMultiByte rejects a zero length, so an empty run adds nothing.
    if (count == 0)
        return;
    const auto* wide = reinterpret_cast<const wchar_t*>(units);
    // The first call only measures the bytes needed; the second writes into the space just grown.
    const int size = WideCharToMultiByte(950, WC_NO_BEST_FIT_CHARS, wide, count, nullptr, 0, nullptr, nullptr);
    // When measuring fails, each UTF-16 unit becomes one "?".
    if (size <= 0) {
        out.append(static_cast<std::size_t>(count), '?');
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(size));
    WideCharToMultiByte(950, WC_NO_BEST_FIT_CHARS, wide, count, out.data() + at, size, nullptr, nullptr);
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string codePage950(std::u16string_view text)
{
    // The system converter turns a surrogate pair into two "?"; one character is one "?" here.
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (!isHighSurrogate(c) && !isLowSurrogate(c)) {
            ++i;
            continue;
        }
        appendConverted(out, text.data() + runStart, static_cast<int>(i - runStart));
        out += '?';
        // A high surrogate followed by a low one is one character and skips both units; any other
        // surrogate skips one. For example, "a", a pair, then "b" gives "a?b".
        i += isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
        runStart = i;
    }
    appendConverted(out, text.data() + runStart, static_cast<int>(text.size() - runStart));
    return out;
}

std::u16string fromCodePage950(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int count = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(950, 0, bytes.data(), count, nullptr, 0);
    // On failure every byte becomes one U+FFFD.
    if (size <= 0)
        return std::u16string(bytes.size(), u'\uFFFD');
    std::u16string out(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(950, 0, bytes.data(), count, reinterpret_cast<wchar_t*>(out.data()), size);
    return out;
}

} // namespace qk::platform::win
