/*
 * Checks an address before handing it to QDesktopServices.
 */
#include "platform/ui/QtDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace qk::platform {

bool QtDesktop::openUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return QDesktopServices::openUrl(parsed);
}

} // namespace qk::platform
