#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QByteArray>
#include <QString>

namespace qk::ui {

// A player's error text with the query of every web address in it cut off, and any playback token
// quoted elsewhere in it: a video address carries the student's token, which has no place on the
// screen.
QK_PLAYER_API QString withoutAddressQueries(const QString& text);

// What went wrong with a video, in the terms a student can act on.
enum class PlaybackFault {
    Unreachable, // the media server cannot be reached, or the connection broke
    Refused,     // the media server refuses the video (a status such as 403)
    Missing,     // the media server has no such video (404)
    Damaged,     // the file is damaged or incomplete
    NotVideo,    // the media server answered with a web page or text instead of the video
    Format,      // a format the player cannot play: the one fault a codec pack may cure
    Unknown,     // the engine does not say which: the server or the file
};

// Whether the program may try the video again by itself: the connection broke or the server was
// unavailable for a moment, or the engine does not say which. A refusal, a missing or damaged file, a
// web page or an unknown format stays what it is however often it is asked for.
QK_PLAYER_API bool faultMayPass(PlaybackFault fault);

// Whether a reply that should have been a video is a web page or text (a maintenance page, an error
// text): readable characters, no binary bytes.
QK_PLAYER_API bool looksLikeText(const QByteArray& start);

// The fault an engine's own words name (an HTTP status, a refused connection, a broken file...);
// `otherwise` when they name none.
QK_PLAYER_API PlaybackFault faultNamedIn(const QString& engineText, PlaybackFault otherwise);

// What the student reads when a video cannot play: what happened, in Chinese, and the engine's own
// words (addresses cut) only as a detail line below it.
QK_PLAYER_API QString playbackFailureText(PlaybackFault fault, const QString& engineText);

} // namespace qk::ui
