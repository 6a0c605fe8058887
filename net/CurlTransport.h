#pragma once

#include "net/HttpTransport.h"

#include <QByteArray>
#include <chrono>
#include <map>
#include <memory>

namespace qk::net {

class SpareConnection;

// Limits of one request. The defaults are what students get; tests shorten them.
struct CurlSettings {
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    // A reply that delivers less than one byte per second for this long fails (whole seconds).
    std::chrono::seconds stallTimeout{30};
    // No request may take longer than the longest the program lets a connection attempt take: the
    // replies are a few kilobytes, so a server still sending after this is trickling, not busy.
    std::chrono::milliseconds overallTimeout{std::chrono::seconds(60)};
    qint64 maxBodyBytes = 4 * 1024 * 1024;
    long maxRedirects = 10;
};

// HttpTransport on libcurl: blocking for its caller, http and https only, certificates verified,
// the body decoded by its declared charset. The transfer itself runs on a worker thread while the
// caller's windows keep painting (see RunOffThread). A record (pages::requestKind) goes over a
// connection of its own, so that nothing but the caller ever sends it twice; a read goes over a kept
// connection and may go out once more when that connection turns out broken. The handle lives as long
// as the transport and keeps what may be kept (connections for reads, resolved names, TLS sessions).
// After each answered request it opens a connection to that server ahead (SpareConnection), so that
// a record that follows soon finds its own new connection made.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(CurlSettings settings = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    QString getText(const QString& url) override;

private:
    struct Handle;
    CurlSettings m_settings;
    std::unique_ptr<Handle> m_handle;
    bool m_busy = false;
    // By origin ("http://host:port/").
    std::map<QByteArray, std::shared_ptr<SpareConnection>> m_spares;
};

} // namespace qk::net
