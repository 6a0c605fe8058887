#include "ui/playback/api/ErrorText.h"

#include <QRegularExpression>

namespace qk::ui {

QString withoutAddressQueries(const QString& text)
{
    static const QRegularExpression query(QStringLiteral(R"((\b[a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#]*)[?#][^\s]*)"));
    // A player may also quote the address without its scheme, or its query alone.
    static const QRegularExpression token(QStringLiteral(R"(\btoken=[^\s&"'<>]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(query, QStringLiteral("\\1"));
    result.replace(token, QString());
    return result;
}

} // namespace qk::ui
