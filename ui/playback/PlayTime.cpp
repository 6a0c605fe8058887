/*
 * Writes a millisecond place as minutes and seconds, with hours added from 3600 s on.
 */
#include "ui/playback/PlayTime.h"

namespace qk::ui {

QString formatPlayTime(qint64 ms)
{
    const qint64 total = ms / 1000;
    const QString ss = QString::number(total % 60).rightJustified(2, u'0');
    const QString mm = QString::number((total / 60) % 60);
    // 3725000 ms gives 1:02:05; 65000 gives 1:05.
    if (total >= 3600)
        return QString::number(total / 3600) + u':' + mm.rightJustified(2, u'0') + u':' + ss;
    return mm + u':' + ss;
}

} // namespace qk::ui
