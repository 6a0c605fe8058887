/*
 * Walks a UTF-16 string one code point at a time, copies unreserved ASCII unchanged and writes
 * every other code point as its UTF-8 bytes, each one as %XX.
 */
#include "net/UrlEncode.h"

namespace qk::net {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isUnreserved(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' ||
           c == U'_' || c == U'~';
}

void appendEscaped(QString& out, unsigned byte)
{
    out += QLatin1Char('%');
    out += QLatin1Char(hexDigits[byte >> 4]);
    out += QLatin1Char(hexDigits[byte & 0xF]);
}

void appendUtf8Escapes(QString& out, char32_t c)
{
    // Example: a space (0x20) becomes "%20"; U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9, so
    // "%C3%A9".
    if (c < 0x80) {
        appendEscaped(out, c);
    } else if (c < 0x800) {
        appendEscaped(out, 0xC0 | (c >> 6));
        appendEscaped(out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        appendEscaped(out, 0xE0 | (c >> 12));
        appendEscaped(out, 0x80 | ((c >> 6) & 0x3F));
        appendEscaped(out, 0x80 | (c & 0x3F));
    } else {
        appendEscaped(out, 0xF0 | (c >> 18));
        appendEscaped(out, 0x80 | ((c >> 12) & 0x3F));
        appendEscaped(out, 0x80 | ((c >> 6) & 0x3F));
        appendEscaped(out, 0x80 | (c & 0x3F));
    }
}

} // namespace

QString UrlEncodeUtf8(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        char32_t c = unit;
        // A high surrogate followed by a low one is combined into one code point and the low half
        // is skipped, so U+1F600 becomes four escapes, not two.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            // Half a character cannot be decoded by any server; send the replacement character instead.
            c = 0xFFFD;
        }
        // Only ASCII is unreserved, so here unit and c are the same character.
        if (isUnreserved(c))
            out += QChar(unit);
        else
            appendUtf8Escapes(out, c);
    }
    return out;
}

} // namespace qk::net
