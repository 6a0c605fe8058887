#pragma once

#include <QString>

namespace qk::ui {

// The player movie's parameters as the Flash window passes them: "&"-separated name=value pairs,
// nothing encoded. src is a whole video address and may itself hold a "?".
struct FlashVars {
    QString src;
    double clipStartTime = 0;
    bool autoPlay = false;
    bool controlBarAutoHide = true;

    static FlashVars parse(const QString& text);
};

} // namespace qk::ui
