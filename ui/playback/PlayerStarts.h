#pragma once

#include "app/ResumeStore.h"

#include <QString>
#include <optional>

namespace qk::ui {

class Forms;

// Replaces any open Media Player window by a new maximised one playing `videoAddress` (a disk's
// signed address). Reports its own errors. When no media player can work it says so, asks the program to
// close as the main window's close does, and throws WaitInterrupted to end the calling handler.
// A lesson part given as `part` starts where the student left it (the edition's offset only for a
// part never opened) and its position is kept.
void StartMediaPlayerPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part = {});

// Replaces any open second-player window by a new maximised one playing `videoAddress`. When the
// player is not installed it sends the student to the download page and ends the program the same way.
void StartFlashPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part = {});

} // namespace qk::ui
