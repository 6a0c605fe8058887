#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace qk::test {

// A sample lesson video made by ffmpeg (200 s, 320x240 test pattern with a tone, H.264/AAC MP4)
// and a local media server for it: "/LocalUser/L059/clip.mp4" with byte ranges, and every address
// under "/LocalUser/L059/forbidden/" answered 403, as for a bad token.
class ClipServer final {
public:
    // The picture of the clip: ffmpeg's moving test pattern, or one flat grey, where anything the
    // program draws over the picture stands out in a screen capture.
    enum class Picture { TestPattern, FlatGrey };
    explicit ClipServer(Picture picture = Picture::TestPattern);
    ~ClipServer();
    ClipServer(const ClipServer&) = delete;
    ClipServer& operator=(const ClipServer&) = delete;

    // False (with a reason) when ffmpeg or the server could not be set up.
    bool ready() const { return m_ready; }
    QString problem() const { return m_problem; }
    QString host() const; // "127.0.0.1:port"
    QString clipUrl() const;
    QString forbiddenUrl() const;
    // The same clip from a server that answers each request after 3 s.
    QString slowUrl() const;
    // The clip sent no faster than one and a half times its own pace, so a player holds only a few
    // seconds ahead, and cut off by an outage.
    QString pacedUrl() const;
    // The clip's first `shortFraction` of bytes: its header still says 200 s, its data ends early.
    QString shortUrl() const;
    static constexpr double shortFraction = 0.4;
    // A maintenance page with status 200 where the video should be.
    QString pageUrl() const;
    // For `ms` from now the server drops every video transfer under way and answers every new video
    // request with 503.
    void startOutage(int ms);
    // The clip's picture at `seconds`, as ffmpeg decodes it.
    QImage frameAt(double seconds);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<qint64> m_outageUntilMs{0};
    bool m_ready = false;
    QString m_problem;
};

// Mean absolute difference of two pictures per colour channel (0 to 255), both reduced to 32 x 24.
double pictureDifference(const QImage& a, const QImage& b);
// Spread of a picture's grey levels: near 0 for a blank or uniformly grey picture.
double pictureSpread(const QImage& image);

} // namespace qk::test
