#pragma once

#include "net/HttpTransport.h"

namespace qk::net {

// Every request the program makes passes here on its way to the real transport, so each one is in
// the log with its server, page, time taken and outcome, and the secrets it carries are known to the
// log before anything could repeat them. The query is never written.
class LoggingTransport final : public HttpTransport {
public:
    explicit LoggingTransport(HttpTransport& inner)
        : m_inner(inner)
    {
    }
    QString getText(const QString& url) override;

private:
    HttpTransport& m_inner;
};

// "127.0.0.1:8080/StuLogin.aspx": where an address goes, without its query.
QString pageName(const QString& url);
// What a reply was, short: the reply itself when it is a short line ("1", "-1", "0"), else its size.
QString replySummary(const QString& reply);

} // namespace qk::net
