/*
 * Forwards the one GET to whichever transport the caller supplies.
 */
#include "net/HttpGetText.h"

namespace qk::net {

QString HttpGetText(HttpTransport& transport, const QString& url)
{
    return transport.getText(url);
}

} // namespace qk::net
