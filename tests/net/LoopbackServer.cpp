#include "LoopbackServer.h"

#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qk::net::test {

namespace {

#ifdef _WIN32
using IoSize = int;
constexpr int noSignal = 0; // Windows raises no signal on a closed peer
const SocketHandle invalidSocket = INVALID_SOCKET;
SocketHandle newSocket()
{
    return ::socket(AF_INET, SOCK_STREAM, 0);
}
SocketHandle acceptSocket(SocketHandle listener)
{
    return ::accept(listener, nullptr, nullptr);
}
void closeSocket(SocketHandle fd)
{
    ::closesocket(fd);
}
int pollSockets(WSAPOLLFD* fds, unsigned long count)
{
    return ::WSAPoll(fds, count, -1);
}
using PollEntry = WSAPOLLFD;
// Winsock counts its users; each server is one.
struct Winsock {
    Winsock()
    {
        WSADATA data;
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0)
            throw std::runtime_error("WSAStartup");
    }
    ~Winsock() { ::WSACleanup(); }
};
#else
using IoSize = ssize_t;
// Makes a send to a peer that has closed return an error instead of raising SIGPIPE and ending the
// test process.
constexpr int noSignal = MSG_NOSIGNAL;
constexpr SocketHandle invalidSocket = -1;
SocketHandle newSocket()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}
SocketHandle acceptSocket(SocketHandle listener)
{
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}
void closeSocket(SocketHandle fd)
{
    ::close(fd);
}
int pollSockets(pollfd* fds, nfds_t count)
{
    // A timeout of -1 waits without limit; only the stop socket ends a wait that gets no data.
    return ::poll(fds, count, -1);
}
using PollEntry = pollfd;
// Empty here, so the function-local statics in the constructor and closedPort compile on both
// platforms.
struct Winsock {};
#endif

template <typename T> void setOption(SocketHandle fd, int level, int name, const T& value)
{
    ::setsockopt(fd, level, name, reinterpret_cast<const char*>(&value), sizeof value);
}

// Binding port 0 lets the system choose a free port; getsockname reads back the chosen one into
// port.
SocketHandle listenOnLoopback(int& port)
{
    const SocketHandle fd = newSocket();
    if (fd == invalidSocket)
        throw std::runtime_error("socket");
#ifndef _WIN32
    // On Windows the same option lets a second socket take the port over.
    setOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
#endif
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        closeSocket(fd);
        throw std::runtime_error("bind/listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Makes a connected loopback pair that both platforms' poll calls accept. The temporary listener
// is closed once its single connection is accepted.
void connectedPair(SocketHandle (&pair)[2])
{
    int port = 0;
    const SocketHandle listener = listenOnLoopback(port);
    pair[1] = newSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (pair[1] == invalidSocket || ::connect(pair[1], reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closeSocket(listener);
        throw std::runtime_error("connect");
    }
    pair[0] = acceptSocket(listener);
    closeSocket(listener);
    if (pair[0] == invalidSocket)
        throw std::runtime_error("accept");
}

// Reads until the blank line that ends the request head; a GET carries no body. Empty when the
// peer closes first or the server stops.
std::string readRequestHead(SocketHandle fd, SocketHandle stop)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        PollEntry fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        // A stop signal or a poll error returns empty, even when part of a head was already read.
        if (pollSockets(fds, 2) < 0 || (fds[1].revents & POLLIN))
            return {};
        const IoSize n = ::recv(fd, buffer, sizeof buffer, 0);
        // On close or error, whatever arrived is returned: possibly a partial head, and empty only
        // if no bytes came.
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

} // namespace

bool LoopbackServer::Connection::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may write fewer bytes than asked, so the loop resumes at the offset. It returns
        // false once the peer is gone, which lets trickling handlers stop early.
        const IoSize n = ::send(m_fd, bytes.data() + sent, static_cast<IoSize>(bytes.size() - sent), noSignal);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void LoopbackServer::Connection::reset()
{
    // Linger on with zero time makes the later close in serve send a reset instead of an orderly
    // end; nothing is sent at this call.
    const linger abort{1, 0};
    setOption(m_fd, SOL_SOCKET, SO_LINGER, abort);
}

std::string LoopbackServer::Connection::nextRequest()
{
    std::string head = readRequestHead(m_fd, m_server.m_stop[0]);
    if (!head.empty()) {
        std::lock_guard lock(m_server.m_mutex);
        m_server.m_requests.push_back(head);
    }
    return head;
}

void LoopbackServer::Connection::stall()
{
    // Blocks until the server is destroyed; the client receives nothing meanwhile.
    PollEntry stop{m_server.m_stop[0], POLLIN, 0};
    pollSockets(&stop, 1);
}

LoopbackServer::LoopbackServer(Handler handler)
    : m_handler(std::move(handler))
{
    // Initialised once, on first construction, and kept until the program exits.
    [[maybe_unused]] static const Winsock winsock;
    m_listenFd = listenOnLoopback(m_port);
    connectedPair(m_stop);
    m_thread = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    // The byte is never read, so m_stop[0] stays readable and every later poll on it returns at
    // once.
    const char stop = 's';
    ::send(m_stop[1], &stop, 1, noSignal);
    // The accept thread is joined first so that m_connections no longer grows while it is
    // iterated.
    m_thread.join();
    for (std::thread& connection : m_connections)
        connection.join();
    closeSocket(m_listenFd);
    closeSocket(m_stop[0]);
    closeSocket(m_stop[1]);
}

std::vector<std::string> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void LoopbackServer::run()
{
    for (;;) {
        PollEntry fds[2] = {{m_listenFd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (pollSockets(fds, 2) < 0 || (fds[1].revents & POLLIN))
            return;
        const SocketHandle fd = acceptSocket(m_listenFd);
        if (fd == invalidSocket)
            continue;
        // Counts every accepted connection, including those that close without sending a request.
        ++m_accepted;
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(SocketHandle fd)
{
    // A connection closed before it carried a request is no request.
    const std::string head = readRequestHead(fd, m_stop[0]);
    // A connection closed before its head arrived is neither recorded nor given to the handler.
    if (!head.empty()) {
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(head);
        }
        Connection connection(fd, *this);
        m_handler(connection, head);
    }
    // After reset() this close is abortive.
    closeSocket(fd);
}

int LoopbackServer::closedPort()
{
    [[maybe_unused]] static const Winsock winsock;
    int port = 0;
    // Binding and closing a listener yields a port that was just free and now has nothing
    // listening, so connecting to it is refused.
    const SocketHandle fd = listenOnLoopback(port);
    closeSocket(fd);
    return port;
}

std::string LoopbackServer::reply(const std::string& status, const std::string& headers, const std::string& body)
{
    // Each header in headers must end in CRLF. For example, reply("302 Found", "Location:
    // /final\r\n", "") gives "HTTP/1.1 302 Found\r\nLocation: /final\r\nContent-Length:
    // 0\r\nConnection: close\r\n\r\n".
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace qk::net::test
