// How long the user-interface thread goes without a turn of its event loop while HttpGetText waits
// for a reply the demo server holds back, set against the hold-back itself: 1.0 means the window
// froze for the whole wait, 0 that it never stopped answering.
//
// A helper thread stands for the window system: every 2 ms it asks the main thread for a repaint;
// the longest time between two repaints handled during the request is the figure.

#include "demo/DemoDeployment.h"
#include "demo/DemoSeed.h"
#include "demo/DemoServer.h"
#include "net/CurlTransport.h"
#include "net/HttpGetText.h"
#include "platform/SteadyClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class RepaintLog final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        const auto now = Clock::now();
        if (m_recording) {
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        }
        return true;
    }
    void start()
    {
        m_recording = true;
        m_last = Clock::now();
        m_longest = {};
    }
    Clock::duration stop()
    {
        m_recording = false;
        return std::max(m_longest, Clock::now() - m_last);
    }

private:
    bool m_recording = false;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

std::size_t discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

// The same request as a plain blocking libcurl call on the user-interface thread: the way every
// request was made before the transfer moved off it.
void blockingGet(const QString& url)
{
    const QByteArray address = url.toUtf8();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, address.constData());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString source = QStringLiteral(QK_SOURCE_DIR);
    qk::platform::SteadyClock clock;
    qk::demo::DemoServer server(qk::demo::loadSeed(source + QStringLiteral("/demo/seed.json")),
                                qk::demo::loadDeployment(source + QStringLiteral("/demo/deployment.sample.ini")), {},
                                clock);
    server.start(0, 0);
    constexpr int delayMs = 2000;
    server.faults().set(qk::demo::Site::School, QStringLiteral("/StuLogin.aspx"),
                        {qk::demo::FaultKind::Delay, delayMs, -1});
    const QString url =
        QStringLiteral("http://127.0.0.1:%1/StuLogin.aspx?Code=&StuSN=123456&StuPass=x&key=1").arg(server.schoolPort());

    RepaintLog repaints;
    std::atomic<bool> running{true};
    std::thread windowSystem([&] {
        while (running) {
            QCoreApplication::postEvent(&repaints, new QEvent(QEvent::UpdateRequest));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    qk::net::CurlTransport transport;
    const auto measure = [&](const char* what, const std::function<void()>& request) {
        double worst = 0.0;
        for (int run = 0; run < 3; ++run) {
            QCoreApplication::processEvents();
            repaints.start();
            const auto began = Clock::now();
            request();
            const double waited = milliseconds(Clock::now() - began);
            const double gap = milliseconds(repaints.stop());
            std::printf("%s, request %d: waited %.0f ms, longest gap between event-loop turns %.1f ms\n", what, run + 1,
                        waited, gap);
            worst = std::max(worst, gap);
        }
        return worst;
    };
    const double ours = measure("HttpGetText", [&] { qk::net::HttpGetText(transport, url); });
    const double blocking = measure("blocking libcurl", [&] { blockingGet(url); });
    running = false;
    windowSystem.join();
    server.stop();

    std::printf("\nLongest event-loop gap / server delay (%d ms)\n", delayMs);
    std::printf("  HttpGetText:               %.4f   (goal <= 0.05)\n", ours / delayMs);
    std::printf("  blocking call on the UI thread: %.4f\n", blocking / delayMs);
    return 0;
}
