#pragma once

#include <QString>

namespace qk::net {

// One blocking GET: the decoded reply body, whatever the HTTP status.
// Throws qk::Error with a readable description when no reply arrives.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QString getText(const QString& url) = 0;
};

} // namespace qk::net
