#include "net/CurlTransport.h"
#include "net/HttpGetText.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <curl/curl.h>
#include <httplib.h>
#include <stdexcept>
#include <thread>

namespace {

// A small page on 127.0.0.1, served for the whole run.
class SmallPageServer {
public:
    SmallPageServer()
    {
        m_server.Get("/KeepSession.aspx", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("1", "text/plain; charset=utf-8");
        });
        // Headers and body go out in separate writes; without this, Nagle's delay dominates the figure.
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SmallPageServer()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/KeepSession.aspx?key=4711"; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

SmallPageServer& server()
{
    static SmallPageServer instance;
    return instance;
}

void HttpGetTextSmallPage(benchmark::State& state)
{
    const QString url = QString::fromStdString(server().url());
    qk::net::CurlTransport transport;
    for (auto _ : state)
        benchmark::DoNotOptimize(qk::net::HttpGetText(transport, url));
}

std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* user)
{
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The least a libcurl client does for the same page, on one reused handle; `freshConnection`: on a
// connection of its own each time, as the program asks for every page.
void bareCurlGet(benchmark::State& state, bool freshConnection)
{
    const std::string url = server().url();
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        std::string body;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendTo);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, freshConnection ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, freshConnection ? 1L : 0L);
        if (curl_easy_perform(easy) != CURLE_OK)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(body);
    }
    curl_easy_cleanup(easy);
}

// The anchors: the connection kept between requests, and a new one per request.
void BareCurlGetSmallPage(benchmark::State& state)
{
    bareCurlGet(state, false);
}

void BareCurlGetSmallPageFreshConnection(benchmark::State& state)
{
    bareCurlGet(state, true);
}

BENCHMARK(HttpGetTextSmallPage)->UseRealTime();
BENCHMARK(BareCurlGetSmallPage)->UseRealTime();
BENCHMARK(BareCurlGetSmallPageFreshConnection)->UseRealTime();

} // namespace
