/*
 * Holds the run's single resume store, made at its default path on first use, and writes part
 * places into it. A failed write warns the student once per store, through a box queued for the
 * event loop's next turn.
 */
#include "ui/playback/PlaybackMemory.h"

#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace qk::ui {

namespace {

struct Memory {
    std::unique_ptr<ResumeStore> store;
    bool told = false;
    // Carries the pending notice; goes with its store, and the notice with it.
    std::unique_ptr<QObject> notices;
};

Memory& memory()
{
    static Memory current;
    return current;
}

} // namespace

ResumeStore& resumeStore()
{
    if (!memory().store)
        memory().store = std::make_unique<ResumeStore>(ResumeStore::defaultPath());
    return *memory().store;
}

void useResumeStore(std::unique_ptr<ResumeStore> store)
{
    // The told flag starts afresh with the new store, so its first failed write warns again.
    memory() = Memory{std::move(store), false, nullptr};
}

QString placeNotKeptText(const QString& storePath)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(storePath).absolutePath());
    return QStringLiteral("無法記下影片看到的位置：資料夾「") + folder +
           QStringLiteral("」無法寫入。\n影片可以照常觀看，但下次開啟時無法從這裡接著播放。");
}

void keepPlace(const PartKey& part, qint64 positionMs, qint64 durationMs, qint64 watchedMs, PartPlace place,
               platform::MessageBoxes& boxes)
{
    ResumeStore& store = resumeStore();
    // A false record means the store could not be written; after the first warning, later failures
    // pass silently.
    if (store.record(part, positionMs, durationMs, watchedMs, place) || memory().told)
        return;
    memory().told = true;
    if (!memory().notices)
        memory().notices = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        memory().notices.get(),
        [&boxes, text = placeNotKeptText(store.path())] { boxes.show(text, platform::BoxIcon::Information); },
        Qt::QueuedConnection);
}

} // namespace qk::ui
