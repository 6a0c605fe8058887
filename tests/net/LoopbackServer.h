#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qk::net::test {

// A bare HTTP peer on 127.0.0.1 for transport tests: each connection's request head is read and
// recorded, then the test's handler writes whatever it likes, well-formed or not, and the
// connection is closed.
class LoopbackServer final {
public:
    class Connection {
    public:
        explicit Connection(int fd, LoopbackServer& server)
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
        int m_fd;
        LoopbackServer& m_server;
    };
    using Handler = std::function<void(Connection&, const std::string& requestHead)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    std::vector<std::string> requests() const;

    // A port on which nothing listens.
    static int closedPort();
    // A complete reply with Content-Length.
    static std::string reply(const std::string& status, const std::string& headers, const std::string& body);

private:
    void run();

    Handler m_handler;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

} // namespace qk::net::test
