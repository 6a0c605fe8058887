/*
 * Decorates a transport with logging. Each GET registers the address's secrets with the log, times
 * the inner call and writes one line with the page and either a short reply summary or the failure
 * text. It then hands on the reply or the exception unchanged.
 */
#include "net/LoggingTransport.h"

#include "app/Log.h"
#include "app/LogRedaction.h"
#include "platform/Error.h"

#include <QElapsedTimer>
#include <QUrl>

namespace qk::net {

QString pageName(const QString& url)
{
    const QUrl parsed(url);
    // Without a parsed host the query is still cut off at the first '?', so it never reaches the
    // log.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return url.section(u'?', 0, 0);
    const QString port = parsed.port() >= 0 ? u':' + QString::number(parsed.port()) : QString();
    return parsed.host() + port + parsed.path();
}

QString replySummary(const QString& reply)
{
    if (reply.isEmpty())
        return QStringLiteral("empty reply");
    const QString trimmed = reply.trimmed();
    // Example: " 1\r\n" trims to "1" and is logged in quotes. A longer reply is logged only as its
    // untrimmed length.
    if (trimmed.size() <= 12 && !trimmed.contains(u'\n'))
        return u'"' + trimmed + u'"';
    return QStringLiteral("%1 characters").arg(reply.size());
}

QString LoggingTransport::getText(const QString& url)
{
    logging::addSecrets(logging::secretsInAddress(url));
    const QString page = pageName(url);
    QElapsedTimer timer;
    timer.start();
    try {
        const QString reply = m_inner.getText(url);
        qCInfo(lcNet).noquote() << "GET" << page << timer.elapsed() << "ms" << replySummary(reply);
        return reply;
    } catch (const Error& error) {
        qCWarning(lcNet).noquote() << "GET" << page << timer.elapsed() << "ms failed:" << error.description();
        // A bare throw rethrows the caught object itself, keeping its exact type for callers.
        throw;
    } catch (const std::exception& error) {
        qCWarning(lcNet).noquote() << "GET" << page << timer.elapsed() << "ms failed:" << error.what();
        throw;
    }
}

} // namespace qk::net
