#pragma once

#include "net/HttpTransport.h"

#include <QString>

namespace qk::net {

// The one server operation: a blocking GET of a complete address, the reply body as text.
// The HTTP status is not examined: an error page's text is returned like any reply.
// Throws qk::Error with a Traditional Chinese description when no reply arrives.
QString HttpGetText(HttpTransport& transport, const QString& url);

} // namespace qk::net
