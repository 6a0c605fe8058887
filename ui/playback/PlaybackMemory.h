#pragma once

#include "app/ResumeStore.h"

#include <memory>

namespace qk::platform {
class MessageBoxes;
}

namespace qk::ui {

// The run's store of where each part was left: the user's own file, opened at the first use.
ResumeStore& resumeStore();
// Puts another store in its place (tests, tools).
void useResumeStore(std::unique_ptr<ResumeStore> store);

// Keeps a part's place in the run's store. The first time in the run that the store cannot be
// written, the student is told once through `boxes`; the box waits for the event loop's next turn,
// so a player window that is closing is neither kept open by it nor touched after it.
void keepPlace(const PartKey& part, qint64 positionMs, qint64 durationMs, qint64 watchedMs, PartPlace place,
               platform::MessageBoxes& boxes);

// What the student is told then.
QString placeNotKeptText(const QString& storePath);

} // namespace qk::ui
