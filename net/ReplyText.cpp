#include "net/ReplyText.h"

#include <QList>
#include <QStringDecoder>
#include <array>

namespace qk::net {

namespace {

// Spellings of Big5 met on servers and in browsers, some of which the converters do not list.
constexpr std::array big5Names{"big5", "big-5", "cn-big5", "csbig5", "x-x-big5", "x-big5"};
constexpr std::array utf8Names{"utf-8", "utf8", "unicode-1-1-utf-8", "x-unicode20utf8", "unicode-2-0-utf-8"};

template <std::size_t N> bool isOneOf(const QByteArray& name, const std::array<const char*, N>& names)
{
    for (const char* candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// A lead byte (0x81..0xFE) takes the next byte as its trail; walking the pairs from the start tells
// whether the last byte is a lead left without one.
bool endsInCutBig5Lead(const QByteArray& body)
{
    qsizetype i = 0;
    const qsizetype n = body.size();
    while (i < n) {
        const auto byte = static_cast<unsigned char>(body[i]);
        if (byte >= 0x81 && byte <= 0xFE) {
            if (i + 1 == n)
                return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

QString decodeUtf8(const QByteArray& body)
{
    // Stateless: each reply is decoded whole, and nothing cut at its end may reach the next one.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.decode(body);
}

bool isBig5Family(const QByteArray& name)
{
    return name.startsWith("big5") || name.endsWith("950");
}

QString decodeDeclared(const QByteArray& body, const char* name)
{
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return decodeUtf8(body);
    QString text = decoder.decode(body);
    // The Big5 converter silently drops a lead byte that ends the body without its trail.
    if (isBig5Family(QByteArray(name).toLower()) && endsInCutBig5Lead(body))
        text += QChar::ReplacementCharacter;
    return text;
}

} // namespace

QByteArray CharsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return {};
}

QString DecodeReplyBody(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = CharsetOf(contentType);
    if (charset.isEmpty() || isOneOf(charset, utf8Names))
        return decodeUtf8(body);
    if (isOneOf(charset, big5Names))
        return decodeDeclared(body, "Big5");
    return decodeDeclared(body, charset.constData());
}

} // namespace qk::net
