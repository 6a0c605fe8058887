#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QString>

namespace qk::ui {

// A player's error text with the query of every web address in it cut off, and any playback token
// quoted elsewhere in it: a video address carries the student's token, which has no place on the
// screen.
QK_PLAYER_API QString withoutAddressQueries(const QString& text);

} // namespace qk::ui
