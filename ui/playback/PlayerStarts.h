#pragma once

#include <QString>

namespace qk::ui {

class Forms;

// Start offsets of the two players, by customer code.
double mediaPlayerStartSeconds(const QString& custCode); // 180 for "L001" and "Vask"
int flashClipStartTime(const QString& custCode);         // 150 for "L001"
// The FlashVars text handed to the second player's movie: nothing in it is encoded.
QString flashVarsFor(const QString& videoAddress, const QString& custCode);

// Replaces any open Media Player window by a new maximised one playing `videoAddress` (the caption
// of lblmovie). Reports its own errors; when no media player can work it ends the program.
void StartMediaPlayerPlayback(Forms& forms, const QString& videoAddress);

// Replaces any open second-player window by a new maximised one playing `videoAddress`. When the
// player is not installed it sends the student to the download page and ends the program.
void StartFlashPlayback(Forms& forms, const QString& videoAddress, const QString& mediaHost);

} // namespace qk::ui
