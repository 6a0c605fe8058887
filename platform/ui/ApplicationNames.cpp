/*
 * Holds the product title in a function-local static that only a non-empty title replaces, and
 * gives Qt the application name.
 */
#include "platform/ui/ApplicationNames.h"

#include <QCoreApplication>

namespace qk::platform {

namespace {

QString& storedTitle()
{
    static QString title = QStringLiteral("QuenlorKelvane");
    return title;
}

} // namespace

QString productTitle()
{
    return storedTitle();
}

void setProductTitle(const QString& title)
{
    // An empty title is ignored, so the last non-empty title, or the default, stays.
    if (!title.isEmpty())
        storedTitle() = title;
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("quenlorkelvane"));
}

} // namespace qk::platform
