/*
 * Opens a plain-http connection on a detached thread and later lends its socket to one libcurl
 * transfer through the open-socket and socket-option callbacks. The shared State carries the
 * thread's result to the object: done, the socket, and abandoned, which tells a thread that
 * finishes late to close its socket itself. offerTo waits for the thread, drops a socket the
 * server has closed, records the peer address, then installs the Offer callbacks. The transfer
 * takes the socket only when it connects to that same address. settle, called after the transfer
 * and by the destructor, closes a socket the transfer did not take.
 */
#include "net/SpareConnection.h"

#include "net/LazyCurl.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qk::net {

namespace {

// Servers drop a connection that has carried no request after a while (some after 20 s); a spare
// older than this is not trusted with a record.
constexpr std::chrono::seconds kSpareLifetime{10};

void closeSocket(curl_socket_t socket)
{
#ifdef _WIN32
    ::closesocket(socket);
#else
    ::close(socket);
#endif
}

// Nothing may arrive on a connection that has sent no request: readable means the server closed it.
bool stillOpen(curl_socket_t socket)
{
#ifdef _WIN32
    // A zero time-out makes the poll only look, never wait: 0 means no event, while readable data,
    // a hang-up or a poll error of -1 all count as closed.
    WSAPOLLFD entry{socket, POLLRDNORM, 0};
    return ::WSAPoll(&entry, 1, 0) == 0;
#else
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 0;
#endif
}

// The same host address and port.
bool samePeer(const sockaddr* a, const sockaddr* b)
{
    // Addresses of different families never match, so an IPv4 spare is never handed to an IPv6
    // attempt.
    if (a->sa_family != b->sa_family)
        return false;
    if (a->sa_family == AF_INET) {
        const auto* x = reinterpret_cast<const sockaddr_in*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b);
        // Both ports are in network byte order, so comparing them directly is enough.
        return x->sin_port == y->sin_port && std::memcmp(&x->sin_addr, &y->sin_addr, sizeof x->sin_addr) == 0;
    }
    if (a->sa_family == AF_INET6) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b);
        return x->sin6_port == y->sin6_port && std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr) == 0;
    }
    // Any other family never matches, so such a spare is never used.
    return false;
}

// The connecting handle closes every socket it made except the one kept for the spare.
int closeAllBut(void* kept, curl_socket_t socket)
{
    // kept points at the thread's own variable, which stays CURL_SOCKET_BAD during the connect, so
    // every attempt that fails is closed; it is set to the connected socket before easy_cleanup,
    // so cleanup spares that one.
    if (socket != *static_cast<curl_socket_t*>(kept))
        closeSocket(socket);
    return 0;
}

} // namespace

// All fields are guarded by mutex; done is set once, by the thread, and socket holds the result
// until offerTo takes it or the destructor closes it.
struct SpareConnection::State {
    std::mutex mutex;
    std::condition_variable connected;
    bool done = false;
    bool abandoned = false;
    curl_socket_t socket = CURL_SOCKET_BAD;
};

// Lives in m_offer until settle, because the callbacks hold its address for the whole transfer.
struct SpareConnection::Offer {
    curl_socket_t socket = CURL_SOCKET_BAD;
    sockaddr_storage peer{};
    bool taken = false;

    static curl_socket_t openSocket(void* user, curlsocktype purpose, curl_sockaddr* address)
    {
        auto* offer = static_cast<Offer*>(user);
        // Only the main connection, only once, and only to the spare's own address; every other
        // request gets a new socket, as libcurl would open itself.
        if (purpose == CURLSOCKTYPE_IPCXN && !offer->taken && offer->socket != CURL_SOCKET_BAD &&
            samePeer(&address->addr, reinterpret_cast<const sockaddr*>(&offer->peer))) {
            // From here the transfer owns the socket, and settle leaves it alone.
            offer->taken = true;
            return offer->socket;
        }
        return ::socket(address->family, address->socktype, address->protocol);
    }

    static int socketOptions(void* user, curl_socket_t socket, curlsocktype)
    {
        const auto* offer = static_cast<Offer*>(user);
        // CURL_SOCKOPT_ALREADY_CONNECTED makes libcurl skip connect() for the spare's socket;
        // other sockets connect normally.
        return offer->taken && socket == offer->socket ? CURL_SOCKOPT_ALREADY_CONNECTED : CURL_SOCKOPT_OK;
    }
};

std::shared_ptr<SpareConnection> SpareConnection::open(const QByteArray& origin,
                                                       std::chrono::milliseconds connectTimeout)
{
    // Plain new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<SpareConnection> spare(new SpareConnection);
    spare->m_state = std::make_shared<State>();
    spare->m_openedAt = std::chrono::steady_clock::now();
    // Detached: a transport that goes away does not wait for a connection nobody will use.
    std::thread([state = spare->m_state, origin, connectTimeout] {
        curl_socket_t kept = CURL_SOCKET_BAD;
        if (CURL* easy = lazycurl::easy_init()) {
            lazycurl::easy_setopt(easy, CURLOPT_URL, origin.constData());
            // With CONNECT_ONLY, perform only makes the connection and returns, leaving it open.
            lazycurl::easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
            lazycurl::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            lazycurl::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
            lazycurl::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
            lazycurl::easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &closeAllBut);
            lazycurl::easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, static_cast<const void*>(&kept));
            curl_socket_t active = CURL_SOCKET_BAD;
            // On a failed or timed-out connect kept stays CURL_SOCKET_BAD and offerTo will find
            // nothing to hand over.
            if (lazycurl::easy_perform(easy) == CURLE_OK &&
                lazycurl::easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &active) == CURLE_OK)
                kept = active;
            lazycurl::easy_cleanup(easy);
        }
        std::lock_guard lock(state->mutex);
        state->done = true;
        // If the object is already gone nobody will take the socket, so the thread closes it;
        // otherwise it is stored for offerTo.
        if (state->abandoned && kept != CURL_SOCKET_BAD)
            closeSocket(kept);
        else
            state->socket = kept;
        state->connected.notify_all();
    }).detach();
    return spare;
}

SpareConnection::~SpareConnection()
{
    // settle first, so a socket handed to a transfer but not taken is closed; then abandoned tells
    // a thread still connecting to close its own socket.
    settle();
    std::lock_guard lock(m_state->mutex);
    m_state->abandoned = true;
    if (m_state->socket != CURL_SOCKET_BAD)
        closeSocket(m_state->socket);
    m_state->socket = CURL_SOCKET_BAD;
}

bool SpareConnection::stale(std::chrono::steady_clock::time_point now) const
{
    // Strictly greater: opened 10 s ago is still usable, 11 s ago is stale.
    return now - m_openedAt > kSpareLifetime;
}

void SpareConnection::offerTo(CURL* easy)
{
    // Created before the wait, so settle finds an Offer even when nothing is handed over.
    m_offer = std::make_unique<Offer>();
    {
        // A connection still being made is waited for: it started before the one the transfer would
        // make, and is bounded by the same kind of time-out.
        std::unique_lock lock(m_state->mutex);
        m_state->connected.wait(lock, [this] { return m_state->done; });
        // exchange moves ownership from the state to the offer, so the destructor does not close a
        // socket the transfer may be using.
        m_offer->socket = std::exchange(m_state->socket, CURL_SOCKET_BAD);
    }
    // Without a socket no callbacks are installed and the transfer connects by itself.
    if (m_offer->socket == CURL_SOCKET_BAD)
        return;
    // getpeername fills peer, which openSocket compares with the address libcurl is about to
    // connect to.
    socklen_t length = sizeof m_offer->peer;
    if (!stillOpen(m_offer->socket) ||
        ::getpeername(m_offer->socket, reinterpret_cast<sockaddr*>(&m_offer->peer), &length) != 0) {
        closeSocket(m_offer->socket);
        m_offer->socket = CURL_SOCKET_BAD;
        return;
    }
    lazycurl::easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Offer::openSocket);
    lazycurl::easy_setopt(easy, CURLOPT_OPENSOCKETDATA, static_cast<const void*>(m_offer.get()));
    lazycurl::easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Offer::socketOptions);
    lazycurl::easy_setopt(easy, CURLOPT_SOCKOPTDATA, static_cast<const void*>(m_offer.get()));
}

void SpareConnection::settle()
{
    // A taken socket belongs to libcurl, which closes it.
    if (m_offer && !m_offer->taken && m_offer->socket != CURL_SOCKET_BAD)
        closeSocket(m_offer->socket);
    m_offer.reset();
}

} // namespace qk::net
