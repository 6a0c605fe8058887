#include "ui/playback/PlaybackMemory.h"

namespace qk::ui {

namespace {

std::unique_ptr<ResumeStore>& current()
{
    static std::unique_ptr<ResumeStore> store;
    return store;
}

} // namespace

ResumeStore& resumeStore()
{
    if (!current())
        current() = std::make_unique<ResumeStore>(ResumeStore::defaultPath());
    return *current();
}

void useResumeStore(std::unique_ptr<ResumeStore> store)
{
    current() = std::move(store);
}

} // namespace qk::ui
