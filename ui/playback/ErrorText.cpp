#include "ui/playback/ErrorText.h"

#include <QRegularExpression>

namespace qk::ui {

QString withoutAddressQueries(const QString& text) {
    static const QRegularExpression query(QStringLiteral(R"((\b[a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#]*)[?#][^\s]*)"));
    QString result = text;
    result.replace(query, QStringLiteral("\\1"));
    return result;
}

} // namespace qk::ui
