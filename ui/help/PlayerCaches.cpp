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
    return !folder.exists() || folder.removeRecursively();
}

void clearVideoCaches([[maybe_unused]] platform::ProcessServices& process)
{
#if defined(Q_OS_WIN)
    process.startDetachedMinimized(QStringLiteral("cmd"),
                                   {QStringLiteral("/c"), QStringLiteral("rundll32.exe"),
                                    QStringLiteral("InetCpl.cpl,ClearMyTracksByProcess"), QStringLiteral("8")});
#else
    clearPlayerCaches();
#endif
}

} // namespace qk::ui
