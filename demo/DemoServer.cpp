#include "demo/DemoServer.h"

#include "platform/Error.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <fstream>
#include <httplib.h>

namespace qk::demo {

namespace {

const std::string kControlPrefix = "/_demo/";

// The fault hitting the request this worker thread is answering, for the writers and the log.
thread_local std::optional<Fault> t_fault;

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

PageQuery queryOf(const httplib::Request& req)
{
    QHash<QString, QString> values;
    for (const auto& [key, value] : req.params) {
        const QString k = fromUtf8(key);
        // req.params keeps repeated keys, so "?a=1&a=2" gives a = "1" here.
        if (!values.contains(k)) // the first value counts, as on the servers
            values.insert(k, fromUtf8(value));
    }
    return PageQuery(std::move(values));
}

const char* videoType(const QString& path)
{
    return path.endsWith(QStringLiteral(".mkv")) ? "video/x-matroska" : "video/mp4";
}

// httplib 0.11 serves a range that runs past the end as if the file were longer. Make every
// range absolute and inside the file; false when none of them is.
bool clampRanges(httplib::Ranges& ranges, qint64 size)
{
    httplib::Ranges inside;
    for (const auto& [first, second] : ranges) {
        qint64 start = first;
        qint64 end = second;
        // A suffix range "bytes=-N" arrives with first negative. On a 1000-byte file, N = 200
        // gives 800..999 and N = 5000 gives 0..999; an N of zero or less is dropped.
        if (first < 0) { // the last N bytes
            if (second <= 0)
                continue;
            start = std::max<qint64>(0, size - second);
            end = size - 1;
        } else if (second < 0 || second >= size) {
            end = size - 1;
        }
        // A start at or past the end, such as "bytes=1000-" on a 1000-byte file, is dropped; on an
        // empty file every range is.
        if (start < size && start <= end)
            inside.emplace_back(static_cast<ssize_t>(start), static_cast<ssize_t>(end));
    }
    ranges = inside;
    return !inside.empty();
}

} // namespace

DemoServer::DemoServer(Seed seed, Deployment secrets, DemoServerOptions options, const platform::Clock& clock)
    : m_options(std::move(options))
    , m_state(std::move(seed), std::move(secrets), clock)
    , m_school(m_state)
    , m_media(m_state, m_options.mediaDir)
{
    m_state.setFeedbackFile(m_options.feedbackFile);
}

DemoServer::~DemoServer()
{
    // Joins the server threads, since destroying a std::thread that is still joinable ends the
    // program.
    stop();
}

void DemoServer::start(quint16 schoolPort, quint16 mediaPort)
{
    if (!m_options.logFile.isEmpty() && !m_log.openFile(m_options.logFile))
        throw Error(QStringLiteral("cannot open the request log %1").arg(m_options.logFile));
    if (m_options.charset != "utf-8" && m_options.charset != "big5")
        throw Error(QStringLiteral("the reply charset is utf-8 or big5"));
    {
        const std::lock_guard lock(m_stopMutex);
        // Cleared under the lock so that, after a stop() and a new start(), delay faults wait
        // again instead of returning at once.
        m_stopping = false;
    }
    m_schoolServer = std::make_unique<httplib::Server>();
    m_mediaServer = std::make_unique<httplib::Server>();
    setUp(*m_schoolServer, Site::School);
    setUp(*m_mediaServer, Site::Media);

    const auto bind = [](httplib::Server& server, quint16 port, const char* what) -> quint16 {
        const int bound =
            port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
        if (bound <= 0)
            throw Error(QStringLiteral("cannot listen on 127.0.0.1:%1 for the %2 server")
                            .arg(port)
                            .arg(QLatin1StringView(what)));
        return static_cast<quint16>(bound);
    };
    m_schoolPort = bind(*m_schoolServer, schoolPort, "school");
    m_mediaPort = bind(*m_mediaServer, mediaPort, "media");
    // listen_after_bind blocks in the accept loop until stop(). Each thread only borrows this, so
    // the threads must be joined before the object goes.
    m_schoolThread = std::thread([this] { m_schoolServer->listen_after_bind(); });
    m_mediaThread = std::thread([this] { m_mediaServer->listen_after_bind(); });
    // httplib's stop() does nothing to a server whose accept loop has not begun, and the loop would then
    // run for ever; so start() returns only once both loops run.
    while (!m_schoolServer->is_running() || !m_mediaServer->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DemoServer::stop()
{
    {
        const std::lock_guard lock(m_stopMutex);
        // Set under the same lock that pause() waits with, so a pause that is about to wait still
        // sees it.
        m_stopping = true;
    }
    // Wakes every pause() at once, so delay faults end and their worker threads can finish.
    m_stopped.notify_all();
    for (auto* server : {m_schoolServer.get(), m_mediaServer.get()})
        if (server)
            server->stop();
    for (auto* thread : {&m_schoolThread, &m_mediaThread})
        if (thread->joinable())
            thread->join();
}

void DemoServer::pause(int ms)
{
    // Waits up to ms milliseconds, or less once stop() sets m_stopping; ms = 0 returns at once.
    std::unique_lock lock(m_stopMutex);
    m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void DemoServer::setUp(httplib::Server& server, Site site)
{
    // Headers and body leave in separate writes; with Nagle's algorithm every reply on a kept-alive
    // connection would wait 40 ms for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([this, site](const httplib::Request& req, httplib::Response& res) {
        // Worker threads serve many requests, so the fault of an earlier request is cleared first.
        t_fault.reset();
        // A control request returns here before any fault is looked up, so faults never hit
        // /_demo/ paths.
        if (handleControl(req, res) || applyFault(site, req, res))
            return httplib::Server::HandlerResponse::Handled;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // One route covers every GET path. Requests that get here are logged after their answer;
    // handled faults log themselves, and control commands are not logged.
    server.Get(".*", [this, site](const httplib::Request& req, httplib::Response& res) {
        if (site == Site::Media)
            answerMedia(req, res);
        else
            answerPage(site, req, res);
        logRequest(site, req, res);
    });
}

void DemoServer::logRequest(Site site, const httplib::Request& req, const httplib::Response& res)
{
    // Written before the reply leaves, so a test that has its reply also finds the line. httplib
    // decides between 200 and 206 only later, from the ranges.
    const int status = res.status != -1 ? res.status : (req.ranges.empty() ? 200 : 206);
    m_log.add(siteName(site), fromUtf8(req.target), status, t_fault ? u"fault=" + faultName(t_fault->kind) : QString());
}

bool DemoServer::handleControl(const httplib::Request& req, httplib::Response& res)
{
    if (req.path.rfind(kControlPrefix, 0) != 0)
        return false;
    // Control commands are only taken from the loopback address; any other caller gets 403 with no
    // body.
    if (req.remote_addr != "127.0.0.1") {
        res.status = 403;
        return true;
    }
    const QString command = fromUtf8(req.path.substr(kControlPrefix.size()));
    const PageQuery q = queryOf(req);
    res.status = 200;
    // For example, "/_demo/fault?site=school&path=/Page.aspx&kind=delay&ms=2000&times=1" arms one
    // delay. ms defaults to 0 and must be a non-negative integer; times defaults to -1 and must be
    // -1 or positive.
    if (command == u"fault") {
        const std::optional<Site> site = parseSite(q.value(QStringLiteral("site")));
        const std::optional<FaultKind> kind = parseFaultKind(q.value(QStringLiteral("kind")));
        bool msOk = true;
        bool timesOk = true;
        Fault fault;
        fault.delayMs = q.has(QStringLiteral("ms")) ? q.value(QStringLiteral("ms")).toInt(&msOk) : 0;
        fault.times = q.has(QStringLiteral("times")) ? q.value(QStringLiteral("times")).toInt(&timesOk) : -1;
        if (!site || !kind || !q.value(QStringLiteral("path")).startsWith(u'/') || !msOk || fault.delayMs < 0 ||
            !timesOk || fault.times == 0 || fault.times < -1) {
            res.status = 400;
            res.set_content("usage: /_demo/fault?site=school|media&path=/Page.aspx"
                            "&kind=delay|status500|garbage|close[&ms=N][&times=N]\n",
                            "text/plain; charset=utf-8");
            return true;
        }
        fault.kind = *kind;
        m_faults.set(*site, q.value(QStringLiteral("path")), fault);
        res.set_content("ok\n", "text/plain; charset=utf-8");
    } else if (command == u"clear") {
        m_faults.clear();
        res.set_content("ok\n", "text/plain; charset=utf-8");
    } else if (command == u"reset") {
        m_faults.clear();
        m_state.reset();
        res.set_content("ok\n", "text/plain; charset=utf-8");
    } else if (command == u"log") {
        QByteArray text;
        for (const QString& line : m_log.lines())
            text += line.toUtf8() + '\n';
        res.set_content(text.toStdString(), "text/plain; charset=utf-8");
    } else {
        // An unknown command still counts as handled, so it never reaches the page routes.
        res.status = 404;
    }
    return true;
}

bool DemoServer::applyFault(Site site, const httplib::Request& req, httplib::Response& res)
{
    // t_fault keeps what m_faults.take returned for this site and path for the rest of the
    // request, where logRequest and the writers read it.
    t_fault = m_faults.take(site, fromUtf8(req.path));
    if (!t_fault)
        return false;
    switch (t_fault->kind) {
    case FaultKind::Delay:
        // The request waits, then goes on to its normal answer; stop() cuts the wait short.
        pause(t_fault->delayMs);
        return false;
    case FaultKind::Status500:
        res.status = 500;
        // Logged here because returning true skips the route handler, which is what logs the
        // others.
        logRequest(site, req, res);
        res.set_content("<!DOCTYPE html>\n<html><head><title>Runtime Error</title></head>\n"
                        "<body><h1>Server Error in '/' Application.</h1>\n"
                        "<p>An unhandled exception occurred during the execution of the current web request.</p>"
                        "</body></html>\n",
                        "text/html; charset=utf-8");
        return true;
    case FaultKind::Garbage: {
        // No text in any charset, no record separators, no reply form the client knows.
        std::string bytes("\xff\xfe\x00\x01\x80\x81", 6);
        // Six fixed bytes and 58 more make a 64-byte body.
        for (unsigned i = 0; i < 58; ++i)
            bytes.push_back(static_cast<char>(0x80 + (i * 37) % 0x7f));
        res.status = 200;
        res.set_content(bytes, "text/plain; charset=utf-8");
        logRequest(site, req, res);
        return true;
    }
    case FaultKind::Close:
        return false; // the writers cut the real reply
    }
    return false;
}

void DemoServer::answerPage(Site site, const httplib::Request& req, httplib::Response& res)
{
    const QString path = fromUtf8(req.path);
    // A site's page handler returns nothing for a path it does not know, and that becomes a bare
    // 404.
    const std::optional<QString> reply =
        site == Site::School ? m_school.answer(path, queryOf(req)) : m_media.answer(path, queryOf(req));
    if (!reply) {
        res.status = 404;
        return;
    }
    sendText(res, *reply);
}

void DemoServer::answerMedia(const httplib::Request& req, httplib::Response& res)
{
    const std::string videoPrefix = "/LocalUser/";
    if (req.path == "/StrobeMediaPlayback.swf") {
        sendBytes(res, MediaSite::playerMovie(), "application/x-shockwave-flash");
    } else if (req.path.rfind(videoPrefix, 0) == 0) {
        // The part of the path after /LocalUser/, together with the query, decides access; any
        // status other than 200 goes back with no body.
        const VideoAccess access = m_media.video(fromUtf8(req.path.substr(videoPrefix.size())), queryOf(req));
        if (access.status != 200) {
            res.status = access.status;
            return;
        }
        sendFile(req, res, access.filePath);
    } else {
        answerPage(Site::Media, req, res);
    }
}

void DemoServer::sendText(httplib::Response& res, const QString& text)
{
    if (m_options.charset == "big5") {
        QStringEncoder big5("Big5", QStringConverter::Flag::Stateless);
        sendBytes(res, big5.encode(text), "text/plain; charset=big5");
    } else {
        sendBytes(res, text.toUtf8(), "text/plain; charset=utf-8");
    }
}

void DemoServer::sendBytes(httplib::Response& res, const QByteArray& bytes, const char* contentType)
{
    res.status = 200;
    if (!t_fault || t_fault->kind != FaultKind::Close) {
        res.set_content(bytes.constData(), static_cast<size_t>(bytes.size()), contentType);
        return;
    }
    // Announce the whole reply (at least one byte), send the first half, and hang up.
    const size_t announced = std::max<size_t>(1, static_cast<size_t>(bytes.size()));
    res.set_content_provider(announced, contentType, [bytes](size_t offset, size_t, httplib::DataSink& sink) {
        const size_t half = static_cast<size_t>(bytes.size()) / 2;
        if (offset < half)
            sink.write(bytes.constData() + offset, half - offset);
        return false;
    });
}

void DemoServer::sendFile(const httplib::Request& req, httplib::Response& res, const QString& path)
{
    // A missing file gives size 0 here and fails the open below, so it becomes 404.
    const qint64 size = QFileInfo(path).size();
    auto file = std::make_shared<std::ifstream>(path.toStdString(), std::ios::binary);
    if (!*file) {
        res.status = 404;
        return;
    }
    // The request is the server's own object; only its ranges are adjusted before httplib applies them.
    auto& ranges = const_cast<httplib::Request&>(req).ranges;
    if (!ranges.empty() && !clampRanges(ranges, size)) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    const bool cut = t_fault && t_fault->kind == FaultKind::Close;
    res.set_header("Accept-Ranges", "bytes");
    res.set_content_provider(
        static_cast<size_t>(size), videoType(path),
        [file, cut, sent = size_t{0}](size_t offset, size_t length, httplib::DataSink& sink) mutable {
            if (cut && sent > 0)
                return false;
            char buffer[64 * 1024];
            // Each call seeks to its own offset, since offsets jump between ranges. clear() drops
            // the end-of-file state a previous read may have set, which would otherwise make seekg
            // fail.
            file->clear();
            file->seekg(static_cast<std::streamoff>(offset));
            // Normally up to 64 KiB per call. When cut, half the requested length, at least 1 and
            // capped by the buffer: a 1000-byte request sends 500 bytes.
            const size_t want = std::min(length, cut ? std::max<size_t>(1, length / 2) : sizeof buffer);
            file->read(buffer, static_cast<std::streamsize>(std::min(want, sizeof buffer)));
            const std::streamsize got = file->gcount();
            // Nothing read means the offset is at or past the end; returning false ends the reply.
            if (got <= 0)
                return false;
            sink.write(buffer, static_cast<size_t>(got));
            sent += static_cast<size_t>(got);
            return true;
        });
}

} // namespace qk::demo
