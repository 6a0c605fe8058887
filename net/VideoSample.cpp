/*
 * Downloads the start of a video with a ranged GET, counting the bytes without keeping them,
 * timing the transfer, and reporting the status, the byte count, the seconds taken and, when no
 * usable reply came, libcurl's error text.
 */
#include "net/VideoSample.h"

#include "net/LazyCurl.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <memory>

namespace qk::net {

namespace {

struct Received {
    qint64 bytes = 0;
    qint64 limit = 0;
};

// Returning less than the chunk's size makes libcurl abort with CURLE_WRITE_ERROR, which
// fetchVideoStart recognises as its own stop.
size_t countChunk(char*, size_t size, size_t count, void* userData)
{
    auto* received = static_cast<Received*>(userData);
    received->bytes += static_cast<qint64>(size * count);
    // A server that ignores the range would send the whole file: enough is enough.
    if (received->bytes >= received->limit)
        return 0;
    return size * count;
}

struct CurlCleanup {
    void operator()(CURL* curl) const { lazycurl::easy_cleanup(curl); }
};

} // namespace

VideoSample fetchVideoStart(const QString& url, qint64 maxBytes, int timeoutSeconds)
{
    VideoSample sample;
    // The handle is cleaned up on every return path.
    const std::unique_ptr<CURL, CurlCleanup> curl(lazycurl::easy_init());
    if (!curl) {
        sample.failure = QStringLiteral("無法載入網路元件（libcurl）");
        return sample;
    }
    CURL* handle = curl.get();
    const QByteArray address = url.toUtf8();
    // An inclusive byte range: maxBytes 1048576 gives "0-1048575".
    const QByteArray range = "0-" + QByteArray::number(maxBytes - 1);
    Received received{0, maxBytes};
    lazycurl::easy_setopt(handle, CURLOPT_URL, address.constData());
    lazycurl::easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    lazycurl::easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    lazycurl::easy_setopt(handle, CURLOPT_RANGE, range.constData());
    lazycurl::easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 15L);
    lazycurl::easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    lazycurl::easy_setopt(handle, CURLOPT_WRITEFUNCTION, &countChunk);
    lazycurl::easy_setopt(handle, CURLOPT_WRITEDATA, &received);
    QElapsedTimer timer;
    timer.start();
    const CURLcode code = lazycurl::easy_perform(handle);
    // Includes the connect and everything up to the last byte counted or the abort.
    sample.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // The last chunk may overshoot the limit, so the count is clamped to what was asked for.
    sample.bytes = qMin(received.bytes, maxBytes);
    long status = 0;
    lazycurl::easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    sample.status = static_cast<int>(status);
    const bool stoppedByUs = code == CURLE_WRITE_ERROR && received.bytes >= maxBytes;
    if (code != CURLE_OK && !stoppedByUs) {
        // A time-out after some bytes arrived is reported without failure text; bytes over seconds
        // then gives the speed.
        if (code == CURLE_OPERATION_TIMEDOUT && sample.bytes > 0)
            return sample; // slow, not broken: the speed says so
        sample.failure = QString::fromUtf8(lazycurl::easy_strerror(code));
        if (status == 0)
            sample.status = 0;
    }
    return sample;
}

} // namespace qk::net
