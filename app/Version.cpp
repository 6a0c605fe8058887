/*
 * Joins the build's three version numbers with dots and puts the label prefix before them.
 */
#include "app/Version.h"

#include "app/BuildConfig.h"

namespace qk {

QString versionText()
{
    return QString::number(build::versionMajor) + u'.' + QString::number(build::versionMinor) + u'.' +
           QString::number(build::versionRevision);
}

QString versionLabel()
{
    return QStringLiteral("版本: ") + versionText();
}

} // namespace qk
