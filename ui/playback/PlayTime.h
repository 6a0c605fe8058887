#pragma once

#include <QString>

namespace qk::ui {

// A place in a part as the notes write it: "m:ss", or "h:mm:ss" from an hour on.
QString formatPlayTime(qint64 ms);

} // namespace qk::ui
