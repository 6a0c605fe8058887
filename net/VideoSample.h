#pragma once

#include <QString>

namespace qk::net {

// The first bytes of a video as the players would fetch them: how many came, in how long, and what
// the server said.
struct VideoSample {
    int status = 0;     // HTTP status; 0 when no reply came
    qint64 bytes = 0;   // bytes received, at most the amount asked for
    double seconds = 0; // from the request to the last byte
    QString failure;    // no reply: what went wrong, in words for people
};

// A ranged GET of the first `maxBytes` bytes of a (signed) video address. Never throws.
VideoSample fetchVideoStart(const QString& url, qint64 maxBytes, int timeoutSeconds = 30);

} // namespace qk::net
