/*
 * Encodes the text as Big5 when that codec is available, otherwise as UTF-8, then hashes the bytes
 * with OpenSSL's one-shot MD5 and returns lower-case hex, or an empty string if hashing fails.
 */
#include "demo/DemoDigest.h"

#include <QStringEncoder>
#include <openssl/evp.h>

namespace qk::demo {

QString md5Hex(const QString& text)
{
    QStringEncoder big5("Big5", QStringConverter::Flag::Stateless);
    const QByteArray bytes = big5.isValid() ? QByteArray(big5.encode(text)) : text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}

} // namespace qk::demo
