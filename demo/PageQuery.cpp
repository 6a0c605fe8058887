/*
 * Checks the form of the random request key: "0" and "42" pass, while "", "042", "-1" and
 * "1000000" fail.
 */
#include "demo/PageQuery.h"

#include <QRegularExpression>

namespace qk::demo {

bool PageQuery::hasRequestKey(const QString& key) const
{
    static const QRegularExpression form(QStringLiteral("^(?:0|[1-9][0-9]{0,5})$"));
    return has(key) && form.match(value(key)).hasMatch();
}

} // namespace qk::demo
