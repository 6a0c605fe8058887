// The requests of opening a lesson, as a student across the island makes them: every byte crosses a
// relay on loopback that holds it for half the round trip each way, and a new connection waits one
// round trip more before its first byte passes (the handshake). The kernel here has no netem.
//
// One lesson: the disk list on the school's server, the media server's reachability check, one file
// check per disk, the cost check, then (after the student's answer, not timed) the two start
// records. The school's connection is warm from the class choice a moment earlier, as it is when a
// student clicks a lesson.
//
// Anchor, in the same run: the same addresses through libcurl on one handle that keeps every
// connection. A line for a new connection per request shows what opening a lesson used to cost.
//
// Usage: qk_bench_open_lesson [round-trip-ms=30] [lessons=12] [disks=3]

#include "net/CurlTransport.h"
#include "net/HttpGetText.h"
#include "net/ServerPages.h"

#include <QString>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Answers every page at once: the disk list with its disks, everything else "1".
class PageServer {
public:
    explicit PageServer(int disks)
    {
        std::string diskList;
        for (int k = 0; k < disks; ++k)
            diskList += "1," + std::to_string(1001 + k) + ",part<br/>";
        m_server.Get(".*", [diskList](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.path == "/MovieList.aspx" ? diskList : "1", "text/plain; charset=utf-8");
        });
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(1000);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PageServer()
    {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

int connectToLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("relay cannot reach its server");
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Forwards each connection to `upstream`, delaying every chunk by half the round trip and a new
// connection's first bytes by one round trip more. One thread, one poll loop.
class DelayRelay {
public:
    DelayRelay(int upstream, Clock::duration roundTrip)
        : m_upstream(upstream)
        , m_roundTrip(roundTrip)
    {
        m_listen = listenOnLoopback(m_port);
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        m_thread = std::thread([this] { run(); });
    }
    ~DelayRelay()
    {
        ::write(m_stop[1], "s", 1);
        m_thread.join();
        for (auto& pipe : m_pipes)
            ::close(pipe->from);
        ::close(m_listen);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes; // empty: the sender closed its side
    };
    // One direction of one connection; `from` is owned here, `to` by the opposite pipe.
    struct Pipe {
        int from = -1;
        int to = -1;
        Clock::time_point openFrom; // nothing passes before (the handshake)
        std::deque<Chunk> queue;
        bool readClosed = false;
        bool done = false;
    };

    void accept()
    {
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const int server = connectToLoopback(m_upstream);
        const auto now = Clock::now();
        m_pipes.push_back(std::make_unique<Pipe>(Pipe{client, server, now + m_roundTrip, {}, false, false}));
        m_pipes.push_back(std::make_unique<Pipe>(Pipe{server, client, now, {}, false, false}));
        ++m_connections;
    }

    void run()
    {
        for (;;) {
            const auto now = Clock::now();
            // Deliver whatever is due.
            auto next = now + std::chrono::seconds(1);
            for (auto& pipe : m_pipes) {
                while (!pipe->queue.empty() && pipe->queue.front().due <= now) {
                    Chunk& chunk = pipe->queue.front();
                    if (chunk.bytes.empty()) {
                        ::shutdown(pipe->to, SHUT_WR);
                        pipe->done = true;
                    } else {
                        ::send(pipe->to, chunk.bytes.data(), chunk.bytes.size(), MSG_NOSIGNAL);
                    }
                    pipe->queue.pop_front();
                }
                if (!pipe->queue.empty())
                    next = std::min(next, pipe->queue.front().due);
            }
            // Both directions of a connection finished: close both sockets.
            for (std::size_t k = 0; k + 1 < m_pipes.size();) {
                if (m_pipes[k]->done && m_pipes[k + 1]->done) {
                    ::close(m_pipes[k]->from);
                    ::close(m_pipes[k + 1]->from);
                    m_pipes.erase(m_pipes.begin() + static_cast<std::ptrdiff_t>(k),
                                  m_pipes.begin() + static_cast<std::ptrdiff_t>(k + 2));
                } else {
                    k += 2;
                }
            }

            std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            for (auto& pipe : m_pipes)
                fds.push_back({pipe->readClosed ? -1 : pipe->from, POLLIN, 0});
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(wait, 0))) < 0)
                return;
            if (fds[1].revents & POLLIN)
                return;
            const auto arrived = Clock::now();
            for (std::size_t k = 0; k < m_pipes.size(); ++k) {
                if (!(fds[k + 2].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Pipe& pipe = *m_pipes[k];
                char buffer[16384];
                const ssize_t n = ::recv(pipe.from, buffer, sizeof buffer, 0);
                const auto due = std::max(arrived, pipe.openFrom) + m_roundTrip / 2;
                if (n <= 0) {
                    pipe.readClosed = true;
                    pipe.queue.push_back({due, {}});
                } else {
                    pipe.queue.push_back({due, std::string(buffer, static_cast<std::size_t>(n))});
                }
            }
            if (fds[0].revents & POLLIN)
                accept();
        }
    }

    int m_upstream;
    Clock::duration m_roundTrip;
    int m_listen = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_connections = 0;
    std::vector<std::unique_ptr<Pipe>> m_pipes;
    std::thread m_thread;
};

struct Lesson {
    QString warmUp; // the class choice's lesson list, a moment before
    std::vector<QString> beforeAnswer;
    std::vector<QString> afterAnswer;
};

Lesson lessonOn(int schoolPort, int mediaPort, int disks)
{
    const QString school = QStringLiteral("127.0.0.1:%1").arg(schoolPort);
    const QString media = QStringLiteral("127.0.0.1:%1").arg(mediaPort);
    const QString sn = QStringLiteral("123456");
    const QString digest = QStringLiteral("163a665064bc2b0db89cf38d336453c1");
    const QString movie = QStringLiteral("M9");
    const QString cls = QStringLiteral("C42");
    namespace pages = qk::net::pages;
    Lesson lesson;
    lesson.warmUp = pages::classList2(school, {}, sn, digest, QStringLiteral("G7"), cls, QStringLiteral("1"));
    lesson.beforeAnswer.push_back(pages::movieList(school, {}, sn, digest, movie, cls, QStringLiteral("2")));
    lesson.beforeAnswer.push_back(pages::keepSession(media, QStringLiteral("3")));
    for (int k = 0; k < disks; ++k) {
        lesson.beforeAnswer.push_back(pages::checkFile(media, QString::number(1001 + k), QStringLiteral("4"),
                                                       QStringLiteral("L059"), QStringLiteral("G7")));
    }
    lesson.beforeAnswer.push_back(pages::checkPoint(school, {}, sn, digest, movie, cls, QStringLiteral("5")));
    lesson.afterAnswer.push_back(
        pages::saveStuLoginSchool(school, {}, sn, digest, movie, cls, QStringLiteral("2"), QStringLiteral("6")));
    lesson.afterAnswer.push_back(pages::saveStuLoginMedia(media, sn, movie, cls, QStringLiteral("2"),
                                                          QStringLiteral("1.1.6"), QStringLiteral("L059"),
                                                          QStringLiteral("7")));
    return lesson;
}

using Get = std::function<void(const QString&)>;

// Milliseconds for the lesson's requests, the student's answer left out.
double timeLesson(const Lesson& lesson, const Get& get)
{
    get(lesson.warmUp);
    Clock::duration spent{};
    for (const auto* part : {&lesson.beforeAnswer, &lesson.afterAnswer}) {
        const auto start = Clock::now();
        for (const QString& url : *part)
            get(url);
        spent += Clock::now() - start;
        // The student reads the cost question.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::chrono::duration<double, std::milli>(spent).count();
}

std::size_t discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

// A lesson through a bare libcurl handle; every connection kept, or none.
double bareLesson(const Lesson& lesson, bool freshConnections)
{
    CURL* easy = curl_easy_init();
    const double ms = timeLesson(lesson, [&](const QString& url) {
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(easy, CURLOPT_URL, address.constData());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, freshConnections ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, freshConnections ? 1L : 0L);
        if (curl_easy_perform(easy) != CURLE_OK)
            throw std::runtime_error("request failed");
    });
    curl_easy_cleanup(easy);
    return ms;
}

double ourLesson(const Lesson& lesson)
{
    qk::net::CurlTransport transport;
    return timeLesson(lesson, [&](const QString& url) { qk::net::HttpGetText(transport, url); });
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int roundTripMs = argc > 1 ? std::atoi(argv[1]) : 30;
    const int lessons = argc > 2 ? std::atoi(argv[2]) : 12;
    const int disks = argc > 3 ? std::atoi(argv[3]) : 3;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
        PageServer schoolServer(disks);
        PageServer mediaServer(disks);
        DelayRelay school(schoolServer.port(), std::chrono::milliseconds(roundTripMs));
        DelayRelay media(mediaServer.port(), std::chrono::milliseconds(roundTripMs));
        const Lesson lesson = lessonOn(school.port(), media.port(), disks);

        // Interleaved, so that the machine's other work falls on all three alike.
        std::vector<double> ours, kept, fresh;
        ourLesson(lesson); // the library loads on first use
        for (int k = 0; k < lessons; ++k) {
            ours.push_back(ourLesson(lesson));
            kept.push_back(bareLesson(lesson, false));
            fresh.push_back(bareLesson(lesson, true));
        }
        const double oursMs = median(ours);
        const double keptMs = median(kept);
        const double freshMs = median(fresh);
        std::printf("Opening a lesson, %d disks, %d ms round trip, median of %d (ms):\n", disks, roundTripMs, lessons);
        std::printf("  HttpGetText                          %7.1f\n", oursMs);
        std::printf("  libcurl, connections kept (anchor)   %7.1f\n", keptMs);
        std::printf("  libcurl, a new connection each       %7.1f\n", freshMs);
        std::printf("Ratios (same run)\n");
        std::printf("  opening a lesson / kept-connection anchor   %6.3f   (goal <= 1.2)\n", oursMs / keptMs);
        std::printf("  new connection each / kept-connection anchor %6.3f   (the old way)\n", freshMs / keptMs);
    }
    curl_global_cleanup();
    return 0;
}
