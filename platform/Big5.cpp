/*
 * Converts between Qt strings and code page 950, using the Windows system converter on Windows and
 * Qt's Big5 converter elsewhere. big5Text cuts a reply into runs of whole characters and converts
 * only those, putting one replacement character for each lead byte without a valid trail, so both
 * converters see the same input.
 */
#include "platform/Big5.h"

#include "platform/Error.h"

#ifdef _WIN32
#include "platform/win/CodePage950.h"
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace qk::platform {

namespace {

#ifndef _WIN32
// Opening the converter costs some hundred times more than converting a title. Stateless, so
// nothing of one text carries over to the next.
QStringEncoder& encoder()
{
    // One converter per thread, opened on that thread's first call and reused afterwards.
    thread_local QStringEncoder big5("Big5", QStringConverter::Flag::Stateless);
    return big5;
}

QStringDecoder& decoder()
{
    thread_local QStringDecoder big5("Big5", QStringConverter::Flag::Stateless);
    return big5;
}
#endif

// Whole characters only: the converters differ in what they make of a broken one.
QString convertWhole(const char* bytes, qsizetype size)
{
#ifdef _WIN32
    const std::u16string text = win::fromCodePage950(std::string_view(bytes, static_cast<std::size_t>(size)));
    return QString::fromStdU16String(text);
#else
    return decoder().decode(QByteArrayView(bytes, size));
#endif
}

bool isLead(unsigned char byte)
{
    // Lead bytes are 0x81 to 0xFE; trail bytes are 0x40 to 0x7E and 0xA1 to 0xFE.
    return byte >= 0x81 && byte <= 0xFE;
}

bool isTrail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

} // namespace

bool big5Available()
{
#ifdef _WIN32
    return true;
#else
    return encoder().isValid();
#endif
}

void requireBig5(bool available)
{
    if (!available)
        throw Error(QStringLiteral("這個版本的程式無法轉換繁體中文 Big5 編碼（所用的 Qt 程式庫缺少 Big5 "
                                   "轉換器），密碼與課程標題將無法正確處理，程式無法執行。"));
}

QByteArray big5Bytes(const QString& text)
{
#ifdef _WIN32
    const std::string bytes =
        win::codePage950(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
#else
    // Throws qk::Error when no Big5 converter could be opened.
    requireBig5();
    // The converter's count of "?" for surrogates depends on their order; one per character here,
    // as on Windows.
    bool surrogates = false;
    for (const QChar c : text)
        surrogates = surrogates || c.isSurrogate();
    if (!surrogates)
        return encoder().encode(text);
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate()) {
            plain += text[i];
            continue;
        }
        // A valid pair and a lone surrogate each become one "?": "A" followed by U+20000 gives
        // "A?".
        plain += u'?';
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return encoder().encode(plain);
#endif
}

QString big5Text(const QByteArray& bytes)
{
    requireBig5();
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    // Example: bytes 41 A4 0A give "A", then U+FFFD for A4, whose next byte cannot be a trail,
    // then a run that starts again at 0A.
    while (i < n) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isLead(byte)) {
            ++i;
            continue;
        }
        // A valid pair is skipped whole, so a trail byte in 0xA1 to 0xFE is never mistaken for a
        // lead.
        if (i + 1 < n && isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            i += 2;
            continue;
        }
        text += convertWhole(bytes.constData() + runStart, i - runStart);
        text += QChar::ReplacementCharacter;
        runStart = ++i;
    }
    // The last run may be empty, when the bytes end with a broken lead.
    text += convertWhole(bytes.constData() + runStart, n - runStart);
    return text;
}

} // namespace qk::platform
