/*
 * Hides secrets in log text in three passes: known secret values where they stand as whole words,
 * then the values of password, token and signing parameters in addresses, then any standalone run
 * of 32 hex digits. Every replacement is "***", which hideKnown skips, so a line already hidden
 * comes through a second pass unchanged. secretsInAddress reads the same parameters out of an
 * address's query, so their values can join the known list.
 */
#include "app/LogRedaction.h"

#include <QRegularExpression>

namespace qk::logging {

namespace {

const QString kHidden = QStringLiteral("***");

// Letters, digits and underscore: the boundary used both for whole parameter names and for
// whole-word secrets.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// A request key is a number of at most six digits; anything else in a key= is a digest.
bool isPlainRequestKey(const QString& value)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    return digits.match(value).hasMatch();
}

// Copies the text between matches and replaces only the value, group 3. Example:
// "a?key=12&Token=abc" becomes "a?key=12&Token=***", since 12 is a plain request number. A value
// ends at '&', whitespace, a quote or an angle bracket.
QString hideParameters(const QString& text)
{
    // The separator may stand percent-encoded (an address quoted inside another) or as it is.
    static const QRegularExpression parameter(QStringLiteral("(StuPass|Token|token|key|Key)(=|%3[Dd])([^&\\s\"'<>]*)"));
    QString out;
    qsizetype from = 0;
    auto it = parameter.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedStart(0);
        // Only a whole parameter name: "monkey=1" is not a key, "%26key=" (an encoded "&") is.
        const bool encodedSeparator = start >= 3 && text.at(start - 3) == u'%';
        if (start > 0 && isWordChar(text.at(start - 1)) && !encodedSeparator)
            continue;
        const QString name = m.captured(1);
        const QString value = m.captured(3);
        const bool isKey = name.compare(QStringLiteral("key"), Qt::CaseInsensitive) == 0;
        if (value.isEmpty() || (isKey && isPlainRequestKey(value)))
            continue;
        out += QStringView(text).mid(from, m.capturedStart(3) - from);
        out += kHidden;
        from = m.capturedEnd(3);
    }
    out += QStringView(text).mid(from);
    return out;
}

QString hideDigests(const QString& text)
{
    // The lookarounds demand exactly 32 hex digits, so a 40-digit run is left as it is.
    static const QRegularExpression digest(QStringLiteral("(?<![0-9A-Fa-f])[0-9A-Fa-f]{32}(?![0-9A-Fa-f])"));
    QString out = text;
    out.replace(digest, kHidden);
    return out;
}

// Replaces only whole-word occurrences; when the secret itself starts or ends with a non-word
// character that side needs no boundary. The search resumes after the inserted "***". Example:
// secret "abcd" in "xabcd abcd" hides only the second.
QString hideKnown(QString text, const QString& secret)
{
    if (secret.isEmpty() || secret == kHidden)
        return text;
    qsizetype at = 0;
    while ((at = text.indexOf(secret, at)) >= 0) {
        const qsizetype end = at + secret.size();
        const bool wordStart = at == 0 || !isWordChar(text.at(at - 1)) || !isWordChar(secret.front());
        const bool wordEnd = end >= text.size() || !isWordChar(text.at(end)) || !isWordChar(secret.back());
        if (wordStart && wordEnd) {
            text.replace(at, secret.size(), kHidden);
            at += kHidden.size();
        } else {
            at = end;
        }
    }
    return text;
}

} // namespace

QString redactSecrets(const QString& text, const QStringList& knownSecrets)
{
    QString out = text;
    // Longest first, so a secret that contains another is hidden whole.
    QStringList known = knownSecrets;
    std::sort(known.begin(), known.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : known)
        out = hideKnown(out, secret);
    return hideDigests(hideParameters(out));
}

// Only what follows the first '?' is read; pairs with no name or no value are skipped, values are
// taken as they stand without percent-decoding, and only "key" is compared case-insensitively.
QStringList secretsInAddress(const QString& address)
{
    QStringList found;
    const qsizetype q = address.indexOf(u'?');
    if (q < 0)
        return found;
    for (const QString& pair : address.mid(q + 1).split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        if (value.isEmpty())
            continue;
        const bool isKey = name.compare(QStringLiteral("key"), Qt::CaseInsensitive) == 0;
        if (name == u"StuPass" || name == u"Token" || name == u"token" || (isKey && !isPlainRequestKey(value)))
            found.append(value);
    }
    return found;
}

} // namespace qk::logging
