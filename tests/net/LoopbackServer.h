#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qk::net::test {

// A socket as the system hands it out: a descriptor, or on Windows a SOCKET.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;
#else
using SocketHandle = int;
#endif

// A bare HTTP peer on 127.0.0.1 for transport tests: each connection's request head is read and
// recorded, then the test's handler writes whatever it likes, well-formed or not, and the
// connection is closed. Connections are served side by side, as a real server does: a handler that
// holds its connection open keeps no other client waiting, and handlers must not share state unguarded.
class LoopbackServer final {
public:
    class Connection {
    public:
        explicit Connection(SocketHandle fd, LoopbackServer& server)
            : m_fd(fd)
            , m_server(server)
        {
        }
        // Writes everything it can; false once the peer is gone.
        bool send(const std::string& bytes);
        // Ends the connection with a TCP reset instead of an orderly close.
        void reset();
        // Holds the connection open, silent, until the server stops.
        void stall();
        // The head of the next request on this kept-alive connection; empty when the peer closed it.
        std::string nextRequest();

    private:
        SocketHandle m_fd;
        LoopbackServer& m_server;
    };
    using Handler = std::function<void(Connection&, const std::string& requestHead)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    std::vector<std::string> requests() const;
    // Connections accepted so far, with or without a request.
    int connections() const { return m_accepted; }

    // A port on which nothing listens.
    static int closedPort();
    // A complete reply with Content-Length.
    static std::string reply(const std::string& status, const std::string& headers, const std::string& body);

private:
    void run();
    void serve(SocketHandle fd);

    Handler m_handler;
    SocketHandle m_listenFd;
    // A connected pair of loopback sockets: a byte written to the second wakes whatever polls the
    // first, on every system (Windows' poll takes sockets only).
    SocketHandle m_stop[2];
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
    std::vector<std::thread> m_connections; // touched by m_thread only, until it ends
    std::atomic<int> m_accepted = 0;
};

} // namespace qk::net::test
