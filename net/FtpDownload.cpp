#include "net/FtpDownload.h"

#include "net/LazyCurl.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <memory>

namespace qk::net {

namespace {

struct Transfer {
    QSaveFile* file = nullptr;
    const FtpProgressHandler* progress = nullptr;
    // Kept so the progress callback can ask the handle for the current speed.
    CURL* curl = nullptr;
    bool writeFailed = false;
    bool cancelled = false;
};

size_t writeChunk(char* data, size_t size, size_t count, void* userData)
{
    auto* transfer = static_cast<Transfer*>(userData);
    const qint64 bytes = static_cast<qint64>(size * count);
    // A short write counts as a failure; the file's reason is read later by ftpDownload.
    if (transfer->file->write(data, bytes) != bytes) {
        transfer->writeFailed = true;
        return 0; // curl ends the transfer with a write error
    }
    return size * count;
}

int reportProgress(void* userData, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(userData);
    // An empty handler means nothing to report, and the transfer goes on.
    if (*transfer->progress == nullptr)
        return 0;
    curl_off_t speed = 0;
    lazycurl::easy_getinfo(transfer->curl, CURLINFO_SPEED_DOWNLOAD_T, &speed);
    // The total is zero while the size is still unknown to libcurl; speed is in bytes per second.
    const FtpProgress progress{static_cast<qint64>(downloaded), static_cast<qint64>(downloadTotal),
                               static_cast<qint64>(speed)};
    // A handler returning false cancels the transfer.
    if ((*transfer->progress)(progress))
        return 0;
    transfer->cancelled = true;
    return 1; // any non-zero value aborts the transfer
}

QString describeFailure(CURLcode code, const QString& url)
{
    const QString host = QUrl(url).host();
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("找不到下載伺服器「%1」，請檢查網路連線。").arg(host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("無法連線到下載伺服器「%1」，請稍後再試。").arg(host);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("下載伺服器上找不到這個檔案。");
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("下載伺服器拒絕了這次下載。");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("下載伺服器太久沒有回應，請稍後再試。");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return QStringLiteral("下載途中連線中斷，請再試一次。");
    default:
        // Other codes fall back to libcurl's own text for the code.
        return QStringLiteral("下載失敗（%1）。").arg(QString::fromUtf8(lazycurl::easy_strerror(code)));
    }
}

struct CurlCleanup {
    void operator()(CURL* curl) const { lazycurl::easy_cleanup(curl); }
};

} // namespace

FtpOutcome ftpDownload(const QString& url, const QString& targetPath, const FtpProgressHandler& progress)
{
    // Another scheme or a missing host is refused before any file is created.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != u"ftp" || parsed.host().isEmpty())
        throw Error(QStringLiteral("下載位址「%1」不是有效的 FTP 位址。").arg(url));

    QSaveFile file(targetPath);
    // Without direct-write fallback a folder that refuses temporary files fails here instead of
    // writing into the target itself, which could leave half a file behind.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("無法在「%1」建立檔案：%2")
                        .arg(QDir::toNativeSeparators(QFileInfo(targetPath).absolutePath()), file.errorString()));

    // The deleter frees the handle on every exit path, including the throws below.
    const std::unique_ptr<CURL, CurlCleanup> curl(lazycurl::easy_init());
    if (!curl)
        throw Error(QStringLiteral("無法開始下載。"));
    // writeFailed and cancelled start false; curl is stored so reportProgress can query it.
    Transfer transfer{&file, &progress, curl.get()};
    // address must stay alive during perform, which it does as a local here.
    const QByteArray address = parsed.toEncoded();
    CURL* handle = curl.get();
    lazycurl::easy_setopt(handle, CURLOPT_URL, address.constData());
    // Both the request and any redirect are limited to ftp.
    lazycurl::easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    lazycurl::easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
    // Keeps libcurl from using signals for its timeouts, which matters off the main thread.
    lazycurl::easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Thirty seconds to connect, given in seconds, not milliseconds.
    lazycurl::easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending for a minute is given up on; the user can cancel sooner.
    lazycurl::easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lazycurl::easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    lazycurl::easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeChunk);
    lazycurl::easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls no progress function by default; this enables reportProgress.
    lazycurl::easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    lazycurl::easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &reportProgress);
    lazycurl::easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = lazycurl::easy_perform(handle);
    // Checked first because a cancel makes libcurl report an abort by the callback, which is not a
    // failure to the user.
    if (transfer.cancelled) {
        file.cancelWriting();
        return FtpOutcome::Cancelled;
    }
    // A write failure also surfaces as a curl write error, so the file's own reason is read before
    // cancelWriting discards the temporary file.
    if (transfer.writeFailed) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(QStringLiteral("無法寫入「%1」：%2").arg(QDir::toNativeSeparators(targetPath), reason));
    }
    if (code != CURLE_OK) {
        file.cancelWriting();
        throw Error(describeFailure(code, url));
    }
    // commit moves the temporary onto targetPath; only here does the target change.
    if (!file.commit())
        throw Error(QStringLiteral("無法儲存「%1」：%2").arg(QDir::toNativeSeparators(targetPath), file.errorString()));
    return FtpOutcome::Completed;
}

} // namespace qk::net
