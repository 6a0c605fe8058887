#pragma once

#include <QString>

namespace qk::platform {
class ProcessServices;
}

namespace qk::ui {

// The one folder where our players keep whatever they cache on disk:
// QStandardPaths::CacheLocation + "/players". A player that caches puts its files under it (a
// sub-folder per player is fine), so that clearPlayerCaches() reaches them.
QString playerCacheFolder();

// Removes the players' cache folder with everything in it. True when nothing of it remains.
bool clearPlayerCaches();

// "請按這裡解決" of the Flash help window. On Windows it starts the Internet Options command that
// deletes the browser's temporary files, minimised and without waiting for it; elsewhere there is
// no such browser cache, so it empties our players' caches.
enum class CacheClearing { Started, Cleared, Failed };
CacheClearing clearVideoCaches(platform::ProcessServices& process);

// What the student is told afterwards.
QString cacheClearingMessage(CacheClearing outcome);

} // namespace qk::ui
