#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <chrono>
#include <memory>

namespace qk::net {

// A connection to one server opened ahead, on a thread of its own, so that the next record to that
// server finds its own new connection already made instead of waiting a round trip for it. A record
// must go over a connection that carried nothing before it: libcurl repeats a request only on a
// connection it had kept, and one handed over as made for this transfer is never such a connection.
// Plain http only (a secure connection's handshake belongs to the transfer that uses it).
class SpareConnection {
public:
    // Starts connecting to the server of `origin` ("http://host:port/"); returns at once.
    static std::shared_ptr<SpareConnection> open(const QByteArray& origin, std::chrono::milliseconds connectTimeout);
    ~SpareConnection();
    SpareConnection(const SpareConnection&) = delete;
    SpareConnection& operator=(const SpareConnection&) = delete;

    // Whether it was opened so long ago that a server may be about to drop it unused.
    bool stale(std::chrono::steady_clock::time_point now) const;

    // Hands the connected socket over to `easy`'s next transfer, which then owns and closes it; a
    // connection to another address than the transfer's, one still connecting, failed or closed by
    // the server is not used and the transfer connects by itself. Call once, before the transfer.
    void offerTo(CURL* easy);
    // After the transfer: closes the socket if the transfer did not take it.
    void settle();

    struct State;

private:
    SpareConnection() = default;
    std::shared_ptr<State> m_state; // shared with the connecting thread, which may outlive this
    std::chrono::steady_clock::time_point m_openedAt;
    struct Offer;
    std::unique_ptr<Offer> m_offer;
};

} // namespace qk::net
