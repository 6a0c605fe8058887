/*
 * Splits the Flash window's parameter text on "&" and keeps the four names the second player
 * reads, skipping pairs without "=" and any other name.
 */
#include "ui/playback/engines/FlashVars.h"

#include <QStringList>

namespace qk::ui {

FlashVars FlashVars::parse(const QString& text)
{
    FlashVars vars;
    const QStringList pairs = text.split(u'&');
    for (const QString& pair : pairs) {
        // Only the first "=" splits, so "src=a?b=c" keeps "a?b=c" whole.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = pair.left(eq);
        const QString value = pair.mid(eq + 1);
        if (name == u"src") {
            vars.src = value;
        } else if (name == u"clipStartTime") {
            bool ok = false;
            const double seconds = value.toDouble(&ok);
            // An unreadable, zero or negative start time becomes 0.
            vars.clipStartTime = ok && seconds > 0 ? seconds : 0;
        } else if (name == u"autoPlay") {
            vars.autoPlay = value == u"true";
        } else if (name == u"controlBarAutoHide") {
            vars.controlBarAutoHide = value != u"false";
        }
    }
    return vars;
}

} // namespace qk::ui
