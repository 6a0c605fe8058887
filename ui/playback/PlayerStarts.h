#pragma once

#include "app/ResumeStore.h"

#include <QString>
#include <optional>

namespace qk::ui {

class Forms;

// Start offsets of the two players, by customer code.
double mediaPlayerStartSeconds(const QString& custCode); // 180 for "L001" and "Vask"
int flashClipStartTime(const QString& custCode);         // 150 for "L001"
// The FlashVars text handed to the second player's movie: nothing in it is encoded.
QString flashVarsFor(const QString& videoAddress, const QString& custCode);
// The same, starting at `clipStartSeconds`.
QString flashVarsAt(const QString& videoAddress, qint64 clipStartSeconds);

// Replaces any open Media Player window by a new maximised one playing `videoAddress` (the caption
// of lblmovie). Reports its own errors; when no media player can work it ends the program.
// A lesson part given as `part` starts where the student left it (the edition's offset only for a
// part never opened) and its position is kept.
void StartMediaPlayerPlayback(Forms& forms, const QString& videoAddress, const std::optional<PartKey>& part = {});

// Replaces any open second-player window by a new maximised one playing `videoAddress`. When the
// player is not installed it sends the student to the download page and ends the program.
void StartFlashPlayback(Forms& forms, const QString& videoAddress, const QString& mediaHost,
                        const std::optional<PartKey>& part = {});

} // namespace qk::ui
