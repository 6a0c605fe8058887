#include "net/CurlTransport.h"

#include "net/LazyCurl.h"
#include "net/ReplyText.h"
#include "net/ServerPages.h"
#include "net/SpareConnection.h"
#include "platform/Error.h"
#include "platform/WaitOffThread.h"

#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace qk::net {

namespace {

struct Transfer {
    QByteArray body;
    qint64 maxBodyBytes = 0;
    bool tooLarge = false;
};

// libcurl's own size limit trusts Content-Length; a reply without one is only stopped here.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (static_cast<quint64>(bytes) > static_cast<quint64>(transfer->maxBodyBytes - transfer->body.size())) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

void initialiseLibcurlOnce()
{
    static const CURLcode result = lazycurl::global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw Error(QStringLiteral("無法啟動網路功能"));
}

// Host and port as the student can recognise them; the query carries a password digest and never
// appears in a message.
QString serverName(const char* url, const QString& fallback)
{
    const QUrl parsed(url ? QString::fromUtf8(url) : fallback);
    const QString host = parsed.host().isEmpty() ? QUrl(fallback).host() : parsed.host();
    if (host.isEmpty())
        return QStringLiteral("(未知)");
    return parsed.port() >= 0 ? host + u':' + QString::number(parsed.port()) : host;
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MB";
    return QString::number(bytes) + u" 位元組";
}

QString describeFailure(CURLcode code, CURL* easy, const QString& url, const Transfer& transfer)
{
    // The server that failed, after redirects; a redirect to a refused scheme blames its sender.
    char* effective = nullptr;
    if (code != CURLE_UNSUPPORTED_PROTOCOL)
        lazycurl::easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    const QString host = serverName(effective, url);

    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return u"伺服器 " + host + u" 的回應過大(超過 " + sizeText(transfer.maxBodyBytes) + u")";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return u"找不到伺服器 " + host + u"(無法解析名稱)";
    case CURLE_COULDNT_CONNECT:
        return u"無法連線到伺服器 " + host;
    case CURLE_OPERATION_TIMEDOUT: {
        // No connect time and no request sent: the server was never reached.
        curl_off_t connectTime = 0;
        long requestBytes = 0;
        lazycurl::easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
        lazycurl::easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
        if (connectTime == 0 && requestBytes == 0)
            return u"連線到伺服器 " + host + u" 逾時";
        return u"伺服器 " + host + u" 回應逾時";
    }
    case CURLE_TOO_MANY_REDIRECTS:
        return u"伺服器 " + host + u" 的轉址次數過多";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return u"伺服器 " + host + u" 的網址不是 http 或 https,無法連線";
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("伺服器網址格式錯誤,無法連線");
    case CURLE_PEER_FAILED_VERIFICATION:
        return u"無法驗證伺服器 " + host + u" 的安全憑證";
    case CURLE_SSL_CONNECT_ERROR:
        return u"無法與伺服器 " + host + u" 建立安全連線";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return u"與伺服器 " + host + u" 的連線中斷";
    default:
        return u"無法從伺服器 " + host + u" 取得資料(錯誤碼 " + QString::number(static_cast<int>(code)) + u")";
    }
}

// "http://host:port/" of a plain http address; empty for any other.
QByteArray originOf(const QString& url)
{
    const QUrl parsed(url);
    if (parsed.scheme() != u"http" || parsed.host().isEmpty())
        return {};
    QUrl origin;
    origin.setScheme(QStringLiteral("http"));
    origin.setHost(parsed.host());
    origin.setPort(parsed.port(80));
    origin.setPath(QStringLiteral("/"));
    return origin.toEncoded();
}

} // namespace

struct CurlTransport::Handle {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;

    Handle()
    {
        initialiseLibcurlOnce();
        easy = lazycurl::easy_init();
        // The servers' pages have always been asked for with this header.
        headers = lazycurl::slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        if (!easy || !headers) {
            release();
            throw Error(QStringLiteral("無法啟動網路功能"));
        }
    }
    ~Handle() { release(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    void release()
    {
        if (easy)
            lazycurl::easy_cleanup(easy);
        if (headers)
            lazycurl::slist_free_all(headers);
        easy = nullptr;
        headers = nullptr;
    }
};

// The handle, and with it libcurl, comes with the first request: the program starts without it.
CurlTransport::CurlTransport(CurlSettings settings)
    : m_settings(settings)
{
}

CurlTransport::~CurlTransport() = default;

QString CurlTransport::getText(const QString& url)
{
    if (!m_handle)
        m_handle = std::make_unique<Handle>();
    // A queued call delivered during a wait may make a request of its own while the first transfer
    // still holds the shared handle on its worker thread: that one gets a handle of its own.
    std::unique_ptr<Handle> ownHandle;
    if (m_busy)
        ownHandle = std::make_unique<Handle>();
    Handle& handle = ownHandle ? *ownHandle : *m_handle;
    const bool wasBusy = std::exchange(m_busy, true);
    const auto release = qScopeGuard([this, wasBusy] { m_busy = wasBusy; });
    CURL* easy = handle.easy;
    // Every request starts from the same options.
    lazycurl::easy_reset(easy);

    const QByteArray address = url.toUtf8();
    const bool startsSecure = address.startsWith("https:");
    Transfer transfer;
    transfer.maxBodyBytes = m_settings.maxBodyBytes;

    lazycurl::easy_setopt(easy, CURLOPT_URL, address.constData());
    lazycurl::easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    lazycurl::easy_setopt(easy, CURLOPT_HTTPHEADER, handle.headers);
    lazycurl::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A record reaches the server at most once. On a reused connection that breaks before the first
    // reply byte, libcurl sends the same request again by itself, and a server that recorded the first
    // copy (a start record, a point) records a second. It never repeats a request whose connection was
    // made for it, so a record gets a connection of its own, closed after the reply. A read goes over
    // the connection kept from the last request to its server, saving a round trip; its repeat after
    // such a break changes nothing, and as the connections records open are never kept, there is at
    // most one kept connection per server: the repeat goes over a new one and is not repeated again.
    const bool record = pages::requestKind(url) == pages::RequestKind::Record;
    lazycurl::easy_setopt(easy, CURLOPT_FRESH_CONNECT, record ? 1L : 0L);
    lazycurl::easy_setopt(easy, CURLOPT_FORBID_REUSE, record ? 1L : 0L);
    lazycurl::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    lazycurl::easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    lazycurl::easy_setopt(easy, CURLOPT_MAXREDIRS, m_settings.maxRedirects);
    // As the Windows client does by default: a secure request is never redirected to plain http.
    lazycurl::easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, startsSecure ? "https" : "http,https");
    lazycurl::easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    lazycurl::easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef _WIN32
    lazycurl::easy_setopt(easy, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
    lazycurl::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeout.count()));
    lazycurl::easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.overallTimeout.count()));
    lazycurl::easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lazycurl::easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_settings.stallTimeout.count()));
    lazycurl::easy_setopt_large(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.maxBodyBytes));
    lazycurl::easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    lazycurl::easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

    // A record takes the connection made ahead for it, if it is young enough to trust.
    const QByteArray origin = originOf(url);
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_spares, [now](const auto& entry) { return entry.second->stale(now); });
    std::shared_ptr<SpareConnection> spare;
    if (record && !origin.isEmpty()) {
        if (const auto found = m_spares.find(origin); found != m_spares.end()) {
            spare = found->second;
            m_spares.erase(found);
        }
    }

    CURLcode result = CURLE_FAILED_INIT;
    RunOffThread([&] {
        if (spare)
            spare->offerTo(easy);
        result = lazycurl::easy_perform(easy);
    });
    if (spare)
        spare->settle();
    if (result != CURLE_OK)
        throw Error(describeFailure(result, easy, url, transfer));
    // The server answered: the next record to it will find a connection made.
    if (!origin.isEmpty() && !m_spares.contains(origin)) {
        m_spares.emplace(origin,
                         SpareConnection::open(origin, std::min<std::chrono::milliseconds>(m_settings.connectTimeout,
                                                                                           std::chrono::seconds(10))));
    }

    char* contentType = nullptr;
    lazycurl::easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
    return DecodeReplyBody(transfer.body, QByteArray(contentType ? contentType : ""));
}

} // namespace qk::net
