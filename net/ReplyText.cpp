#include "net/ReplyText.h"

#include "platform/Big5.h"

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

QString decodeUtf8(const QByteArray& body)
{
    // Stateless: each reply is decoded whole, and nothing cut at its end may reach the next one.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.decode(body);
}

// Windows' name for the same code page: cp950, windows-950, ms950.
bool isCodePage950(const QByteArray& name)
{
    return name.endsWith("950");
}

QString decodeDeclared(const QByteArray& body, const char* name)
{
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    return decoder.isValid() ? decoder.decode(body) : decodeUtf8(body);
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
    // The schools' own pages; Qt's converters know Big5 only where Qt was built with ICU.
    if (isOneOf(charset, big5Names) || isCodePage950(charset))
        return platform::big5Text(body);
    return decodeDeclared(body, charset.constData());
}

} // namespace qk::net
