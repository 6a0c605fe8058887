/*
 * Clears what video playback leaves on disk and words the result for the student. clearVideoCaches
 * picks its method at compile time and returns Started, Cleared or Failed. cacheClearingMessage
 * turns that outcome into the text shown.
 */
#include "ui/help/PlayerCaches.h"

#include "platform/ProcessServices.h"

#include <QDir>
#include <QStandardPaths>

namespace qk::ui {

QString playerCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/players");
}

bool clearPlayerCaches()
{
    QDir folder(playerCacheFolder());
    // A folder that does not exist counts as cleared.
    return !folder.exists() || folder.removeRecursively();
}

CacheClearing clearVideoCaches([[maybe_unused]] platform::ProcessServices& process)
{
#if defined(Q_OS_WIN)
    const bool started = process.startDetachedMinimized(
        QStringLiteral("cmd"), {QStringLiteral("/c"), QStringLiteral("rundll32.exe"),
                                QStringLiteral("InetCpl.cpl,ClearMyTracksByProcess"), QStringLiteral("8")});
    // Whether the launched command's deletion actually succeeds is never checked.
    return started ? CacheClearing::Started : CacheClearing::Failed;
#else
    return clearPlayerCaches() ? CacheClearing::Cleared : CacheClearing::Failed;
#endif
}

QString cacheClearingMessage(CacheClearing outcome)
{
    switch (outcome) {
    case CacheClearing::Started:
        return QStringLiteral("正在清除瀏覽器的暫存檔案，完成後請重新播放影片。");
    case CacheClearing::Cleared:
        return QStringLiteral("已清除影片的暫存檔案，請重新播放影片。");
    case CacheClearing::Failed:
        break;
    }
    return QStringLiteral("無法清除影片的暫存檔案，請改用方案2。");
}

} // namespace qk::ui
