/*
 * Property checks on arbitrary fuzzer bytes for the reply decoder, the record and field splitter,
 * the integer reader and the percent-encoder. Each check returns a message naming the property
 * that broke, or an empty string when all of them held. CheckReplyDecoding splits its input at the
 * first newline into a content type and a body. CheckReplySplitting reads the bytes as UTF-8, and
 * CheckUrlEncoding pairs them into UTF-16 code units. The functions share no state, so they can
 * run in any order.
 */
#include "FuzzEntries.h"

#include "net/Replies.h"
#include "net/ReplyText.h"
#include "net/UrlEncode.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cmath>

namespace qk::fuzz {

namespace {

QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// True for 0x81 through 0xFE, the bytes that the walk below treats as opening a two-byte
// character.
bool isBig5Lead(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

} // namespace

std::string CheckReplyDecoding(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = bytesOf(data, size);
    const qsizetype newline = input.indexOf('\n');
    // Without a newline the whole input is the body and the content type is empty;
    // "text/html\nabc" gives the type "text/html" and the body "abc".
    const QByteArray contentType = newline < 0 ? QByteArray() : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);

    const QString text = net::DecodeReplyBody(body, contentType);
    // Decoding must be deterministic: a second call on the same input must give the identical
    // text.
    if (net::DecodeReplyBody(body, contentType) != text)
        return "decoding the same reply twice gave two texts";
    // In the servers' charsets a line break is never part of a multi-byte character, so nothing
    // before it may swallow it.
    for (const char* known : {"", "text/plain; charset=big5", "text/plain; charset=utf-8"}) {
        // A '\n' appended to any body must come out as the last character under the empty, Big5
        // and UTF-8 types, even when the body ends in an incomplete sequence.
        if (!net::DecodeReplyBody(body + '\n', known).endsWith(u'\n'))
            return "a byte before the end swallowed the line break after it";
    }

    const QString big5 = net::DecodeReplyBody(body, "text/plain; charset=big5");
    qsizetype i = 0;
    bool cutLead = false;
    // Pairs bytes the way a Big5 reader does, stepping two after a lead byte and one otherwise;
    // cutLead ends true only when the last step starts on the final byte. "A\x81" ends true, while
    // in "\x81\x81" the lead takes both bytes and it ends false.
    while (i < body.size()) {
        cutLead = isBig5Lead(body[i]) && i + 1 == body.size();
        i += isBig5Lead(body[i]) ? 2 : 1;
    }
    if (cutLead && !big5.endsWith(QChar::ReplacementCharacter))
        return "a Big5 lead byte cut at the end vanished without a replacement character";
    return {};
}

std::string CheckReplySplitting(const std::uint8_t* data, std::size_t size)
{
    const QString reply = QString::fromUtf8(bytesOf(data, size));
    const QString marker = QStringLiteral("<br/>");
    const QStringList records = net::SplitRecords(reply);
    qsizetype kept = 0;
    for (const QString& record : records) {
        if (record.isEmpty() || record.contains(marker))
            return "a record is empty or still holds a separator";
        kept += record.size();
        const QStringList fields = net::SplitFields(record);
        // SplitFields must split at every comma, empty fields included, so "a,,b" gives three
        // fields that join back to "a,,b".
        if (fields.join(u',') != record || fields.size() != record.count(u',') + 1)
            return "the fields do not put the record back together";
    }
    // Records plus removed separators must account for every character: "a<br/>b" gives records of
    // 1 and 1 and one 5-character separator, and 2 + 5 = 7.
    if (kept + marker.size() * reply.count(marker) != reply.size())
        return "splitting lost or invented characters";

    const std::optional<int> value = net::ReplyInteger(reply);
    if (value.has_value() != net::IsNumeric(reply))
        return "IsNumeric and ReplyInteger disagree";
    if (value) {
        // The integer part lies within one of the reading, on the side of zero (the reading rounds).
        bool ok = false;
        const double parsed = reply.trimmed().toDouble(&ok);
        // Together the two conditions require the integer to be the reading cut toward zero, with
        // a small relative tolerance for large values. "3.7" may give 3 but not 4, and "-2.5" may
        // give -2 but not -3.
        if (!ok || std::abs(parsed - *value) > 1.0 + 1e-9 * std::abs(parsed) ||
            std::abs(double(*value)) > std::abs(parsed) + 1e-9 * std::abs(parsed))
            return "a number's value differs from its decimal reading";
    }
    return {};
}

std::string CheckUrlEncoding(const std::uint8_t* data, std::size_t size)
{
    QString text;
    // Two consecutive bytes form one code unit, low byte first, so 0x41 0x00 gives 'A'; an odd
    // last byte is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    const QString encoded = net::UrlEncodeUtf8(text);
    // Every character must be an RFC 3986 unreserved character or a '%' followed by two uppercase
    // hex digits; lowercase escapes fail, and a '%' in the last two places fails through the
    // bounds check.
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char16_t c = encoded[i].unicode();
        const bool unreserved = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                                c == u'-' || c == u'.' || c == u'_' || c == u'~';
        if (unreserved)
            continue;
        const auto isUpperHex = [&](qsizetype k) {
            return k < encoded.size() &&
                   ((encoded[k] >= u'0' && encoded[k] <= u'9') || (encoded[k] >= u'A' && encoded[k] <= u'F'));
        };
        if (c != u'%' || !isUpperHex(i + 1) || !isUpperHex(i + 2))
            return "the address holds a character that is neither unreserved nor an escape";
        i += 2;
    }

    // What the server decodes is the text, with any half of a surrogate pair as U+FFFD.
    QString expected;
    // Only a high surrogate directly followed by a low one is kept as a pair; any other surrogate
    // is expected as U+FFFD.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            expected += text[i];
            expected += text[++i];
        } else {
            expected += text[i].isSurrogate() ? QChar(QChar::ReplacementCharacter) : text[i];
        }
    }
    // Decoded by hand: QString::fromUtf8 would drop a leading U+FEFF that the server keeps.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // toLatin1 loses nothing here, because the loop above let only ASCII characters through.
    if (utf8.decode(QByteArray::fromPercentEncoding(encoded.toLatin1())) != expected)
        return "the escapes do not decode back to the text";
    return {};
}

} // namespace qk::fuzz
