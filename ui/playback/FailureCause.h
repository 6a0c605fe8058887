#pragma once

#include "ui/playback/api/ErrorText.h"

#include <QString>

namespace qk::net {
class HttpTransport;
}

namespace qk::ui {

// The fault of a video that failed at `address`, once the program has looked at what the media
// server sends there: an engine that cannot make sense of a web page (a maintenance page answered
// with status 200) says only that it knows no such format, which is no missing decoder. Looks only
// when the engine's fault leaves that open; waits for the reply as every server call does. The
// engine's fault stands when the look finds nothing or fails.
PlaybackFault faultAfterLooking(PlaybackFault engineFault, const QString& address, net::HttpTransport& http);

} // namespace qk::ui
