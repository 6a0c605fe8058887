#pragma once

#include "app/ResumeStore.h"

#include <memory>

namespace qk::ui {

// The run's store of where each part was left: the user's own file, opened at the first use.
ResumeStore& resumeStore();
// Puts another store in its place (tests, tools).
void useResumeStore(std::unique_ptr<ResumeStore> store);

} // namespace qk::ui
