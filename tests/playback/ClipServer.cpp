/*
 * Builds a 200-second H.264/AAC clip with ffmpeg in a temporary directory, reads it into memory
 * and serves it from a cpp-httplib server on a loopback port, with one route for each kind of
 * behaviour: plain, delayed, forbidden, paced with an outage switch, truncated, and an HTML page.
 * The constructor runs its steps in order: encode, read, register routes, bind, then start the
 * listening thread. At the first failure it returns early with m_problem set and m_ready left
 * false. The handlers run on the server's threads and share the clip bytes through copied
 * shared_ptrs and the outage deadline through an atomic. frameAt runs ffmpeg again on the same
 * clip file, and two free functions compare decoded frames.
 */
#include "ClipServer.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <cmath>
#include <httplib.h>

namespace qk::test {

namespace {

// Runs ffmpeg with errors-only logging and -y, so an existing output file is overwritten, and
// waits up to 120 s for it. A timeout, a crash or a nonzero exit puts ffmpeg's stderr into
// *problem and returns false, so problem must point at a string.
bool runFfmpeg(const QStringList& arguments, QString* problem)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + arguments);
    // A process that never started also lands here, because waitForFinished returns false when
    // nothing is running.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        *problem = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

ClipServer::ClipServer(Picture picture)
{
    // m_dir is the QTemporaryDir member, so the clip and every frame written by frameAt are
    // removed along with this object.
    const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
    // Two lavfi inputs are used: a 10 fps picture (flat grey at 640x360 or the moving pattern at
    // 320x240) and a 440 Hz sine. -t 200 cuts both to 200 s, and -g 10 gives a keyframe every
    // second at 10 fps. +faststart moves the index to the front, so a player can start before the
    // rest of the file arrives.
    if (!runFfmpeg({QStringLiteral("-f"),
                    QStringLiteral("lavfi"),
                    QStringLiteral("-i"),
                    picture == Picture::FlatGrey ? QStringLiteral("color=c=0x808080:size=640x360:rate=10")
                                                 : QStringLiteral("testsrc2=size=320x240:rate=10"),
                    QStringLiteral("-f"),
                    QStringLiteral("lavfi"),
                    QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=440:sample_rate=44100"),
                    QStringLiteral("-t"),
                    QStringLiteral("200"),
                    QStringLiteral("-c:v"),
                    QStringLiteral("libx264"),
                    QStringLiteral("-preset"),
                    QStringLiteral("ultrafast"),
                    QStringLiteral("-g"),
                    QStringLiteral("10"),
                    QStringLiteral("-pix_fmt"),
                    QStringLiteral("yuv420p"),
                    QStringLiteral("-c:a"),
                    QStringLiteral("aac"),
                    QStringLiteral("-b:a"),
                    QStringLiteral("32k"),
                    QStringLiteral("-movflags"),
                    QStringLiteral("+faststart"),
                    clip},
                   &m_problem))
        return;
    QFile file(clip);
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("cannot read the clip");
        return;
    }
    // The file is held once in memory, and each handler copies only the pointer, so the bytes stay
    // alive as long as any handler that uses them.
    auto body = std::make_shared<std::string>(file.readAll().toStdString());

    m_server = std::make_unique<httplib::Server>();
    m_server->Get("/LocalUser/L059/clip.mp4", [body](const httplib::Request&, httplib::Response& res) {
        res.set_content(*body, "video/mp4"); // the library answers Range requests from the body
    });
    m_server->Get("/LocalUser/L059/slow/clip.mp4", [body](const httplib::Request&, httplib::Response& res) {
        // A server that takes its time: the player waits with its loading note up.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        res.set_content(*body, "video/mp4");
    });
    // The path is a regular expression, so every address under forbidden/ gets 403; the token
    // query is not part of the matched path.
    m_server->Get(R"(/LocalUser/L059/forbidden/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 403;
        res.set_content("Forbidden", "text/plain");
    });
    const auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // Captures this and reads the atomic on each call, so a startOutage made on the test thread is
    // seen at once by transfers running on server threads.
    const auto inOutage = [this, now] { return now() < m_outageUntilMs.load(); };
    m_server->Get("/LocalUser/L059/paced/clip.mp4", [body, inOutage](const httplib::Request&, httplib::Response& res) {
        if (inOutage()) {
            res.status = 503;
            res.set_content("Service Unavailable", "text/plain");
            return;
        }
        // The rate is 1.5 times the clip's average byte rate. For a 4,000,000-byte clip: 4,000,000
        // / 200 = 20,000 B/s, times 1.5 gives 30,000 B/s, so a 16,384-byte chunk waits about 546
        // ms.
        const double bytesPerSecond = static_cast<double>(body->size()) / 200.0 * 1.5;
        // Giving the total length lets the library send the full size up front and call the
        // provider again for each remaining piece; each call sends at most one chunk.
        res.set_content_provider(
            body->size(), "video/mp4",
            [body, inOutage, bytesPerSecond](size_t offset, size_t length, httplib::DataSink& sink) {
                // Checked before every chunk, so a transfer already under way is cut mid-body once
                // an outage begins; returning false makes the library abandon the response.
                if (inOutage())
                    return false; // the connection drops
                const size_t chunk = std::min<size_t>(length, 16384);
                // The peer's own pace, as a slow line would set it.
                std::this_thread::sleep_for(std::chrono::microseconds(
                    static_cast<long long>(1e6 * static_cast<double>(chunk) / bytesPerSecond)));
                // Returning the sink's result ends the provider when the client has gone.
                return sink.write(body->data() + offset, chunk);
            });
    });
    // The first shortFraction of the bytes, truncated: a 1,000,000-byte clip serves 400,000.
    // Because of +faststart the index at the front still describes 200 s, so the player finds out
    // only when the data runs out.
    auto cut = std::make_shared<std::string>(body->substr(0, static_cast<size_t>(body->size() * shortFraction)));
    m_server->Get("/LocalUser/L059/short/clip.mp4",
                  [cut](const httplib::Request&, httplib::Response& res) { res.set_content(*cut, "video/mp4"); });
    // The status stays 200, so only the HTML body, not the status, shows that this is no video.
    m_server->Get("/LocalUser/L059/page/clip.mp4", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>"
                        "<body><h1>System maintenance</h1><p>Please come back later.</p></body></html>\n",
                        "text/html");
    });
    // The port is chosen by the system on loopback only; zero or below means binding failed and no
    // thread is started.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        m_problem = QStringLiteral("cannot bind a port");
        return;
    }
    // Bound sockets already listen: connections wait in the backlog until the thread accepts them.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    m_ready = true;
}

ClipServer::~ClipServer()
{
    // stop makes listen_after_bind return so the join below can finish; after an early failure
    // there is neither a server nor a thread.
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString ClipServer::host() const
{
    // m_port stays 0 if the constructor failed before binding, giving addresses that nothing
    // answers.
    return QStringLiteral("127.0.0.1:") + QString::number(m_port);
}

QString ClipServer::clipUrl() const
{
    // No handler reads the token query; it is there only so the address has the shape of a signed
    // one.
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/clip.mp4?token=123456-0-0");
}

QString ClipServer::slowUrl() const
{
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/slow/clip.mp4?token=123456-0-0");
}

QString ClipServer::forbiddenUrl() const
{
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/forbidden/clip.mp4?token=bad");
}

QString ClipServer::pacedUrl() const
{
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/paced/clip.mp4?token=123456-0-0");
}

QString ClipServer::shortUrl() const
{
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/short/clip.mp4?token=123456-0-0");
}

QString ClipServer::pageUrl() const
{
    return QStringLiteral("http://") + host() + QStringLiteral("/LocalUser/L059/page/clip.mp4?token=123456-0-0");
}

void ClipServer::startOutage(int ms)
{
    // Replaces any earlier deadline instead of extending it; startOutage(0) ends an outage at
    // once, because now() is no longer below the deadline.
    m_outageUntilMs = QDateTime::currentMSecsSinceEpoch() + ms;
}

QImage ClipServer::frameAt(double seconds)
{
    // The seconds value is part of the file name, so different times get different files, and
    // asking for the same time again overwrites the file thanks to -y.
    const QString png = m_dir.filePath(QStringLiteral("frame-%1.png").arg(seconds));
    QString problem;
    // An ffmpeg failure returns a null QImage; QImage(png) is also null if the file cannot be
    // loaded.
    if (!runFfmpeg({QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"),
                    m_dir.filePath(QStringLiteral("clip.mp4")), QStringLiteral("-frames:v"), QStringLiteral("1"), png},
                   &problem))
        return {};
    return QImage(png);
}

double pictureDifference(const QImage& a, const QImage& b)
{
    // Both pictures are squeezed to 32x24 regardless of aspect ratio, so pictures of different
    // sizes can be compared and fine noise averages out; RGB32 gives plain RGB from pixel().
    const QImage x =
        a.scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y =
        b.scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < 24; ++row) {
        for (int col = 0; col < 32; ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Divides by pixels times three channels. Identical pictures give 0, and black against white
    // gives 255.
    return sum / (32.0 * 24.0 * 3.0);
}

double pictureSpread(const QImage& image)
{
    // Scaled here with the default fast transformation, then turned into 8-bit grey.
    const QImage small = image.scaled(32, 24).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0, squares = 0;
    for (int row = 0; row < 24; ++row) {
        for (int col = 0; col < 32; ++col) {
            const double v = qGray(small.pixel(col, row));
            sum += v;
            squares += v * v;
        }
    }
    const double n = 32.0 * 24.0, mean = sum / n;
    // This is the population standard deviation, computed as the mean of squares minus the square
    // of the mean. max guards against a slightly negative value from rounding, which sqrt would
    // turn into NaN. A picture that is half 0 and half 255 gives 127.5, and a flat grey one gives
    // about 0.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

} // namespace qk::test
