#pragma once

#include "demo/DemoState.h"
#include "demo/FaultSwitches.h"
#include "demo/MediaSite.h"
#include "demo/RequestLog.h"
#include "demo/SchoolSite.h"

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace qk::demo {

struct DemoServerOptions {
    QString mediaDir;             // video files as <customer>/[<folder>/]<file>
    QString logFile;              // request log, appended; empty: in memory only
    QString feedbackFile;         // survey answers, appended; empty: in memory only
    QByteArray charset = "utf-8"; // of the pages' replies: "utf-8" or "big5"
};

// Both servers on 127.0.0.1, each on its own port and threads.
//
// Besides the pages, both ports answer a control path, from 127.0.0.1 only, so that scripts and
// other processes can switch faults:
//   /_demo/fault?site=school|media&path=/Page.aspx&kind=delay|status500|garbage|close[&ms=N][&times=N]
//   /_demo/clear   every fault off
//   /_demo/reset   faults off, points back to the seed, records and survey answers forgotten
//   /_demo/log     the request log so far
class DemoServer final {
public:
    DemoServer(Seed seed, Deployment secrets, DemoServerOptions options, const platform::Clock& clock);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Binds both ports (0 picks a free one) and starts serving. Throws qk::Error when a port is taken
    // or a file cannot be opened.
    void start(quint16 schoolPort, quint16 mediaPort);
    // Stops both servers; a delayed reply is cut short. Safe to call twice.
    void stop();

    quint16 schoolPort() const { return m_schoolPort; }
    quint16 mediaPort() const { return m_mediaPort; }

    FaultSwitches& faults() { return m_faults; }
    DemoState& state() { return m_state; }
    QStringList requestLog() const { return m_log.lines(); }

private:
    void setUp(httplib::Server& server, Site site);
    // True when the request was a control request, now answered.
    bool handleControl(const httplib::Request& req, httplib::Response& res);
    // Applies a fault that replaces the reply; true when the request is answered by it.
    bool applyFault(Site site, const httplib::Request& req, httplib::Response& res);
    void logRequest(Site site, const httplib::Request& req, const httplib::Response& res);
    void answerPage(Site site, const httplib::Request& req, httplib::Response& res);
    void answerMedia(const httplib::Request& req, httplib::Response& res);
    void sendText(httplib::Response& res, const QString& text);
    void sendBytes(httplib::Response& res, const QByteArray& bytes, const char* contentType);
    void sendFile(const httplib::Request& req, httplib::Response& res, const QString& path);
    // Waits, but returns early when the server stops.
    void pause(int ms);

    DemoServerOptions m_options;
    DemoState m_state;
    SchoolSite m_school;
    MediaSite m_media;
    FaultSwitches m_faults;
    RequestLog m_log;
    std::unique_ptr<httplib::Server> m_schoolServer;
    std::unique_ptr<httplib::Server> m_mediaServer;
    std::thread m_schoolThread;
    std::thread m_mediaThread;
    quint16 m_schoolPort = 0;
    quint16 m_mediaPort = 0;
    std::mutex m_stopMutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
};

} // namespace qk::demo
