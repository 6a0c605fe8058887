/*
 * Advances the countdown one tick at a time and words its note.
 */
#include "ui/playback/NextPartCountdown.h"

namespace qk::ui {

NextPartCountdown::Step NextPartCountdown::tick()
{
    if (m_left <= 0)
        return Step::Nothing;
    // Started at 6: Shows with 5 down to 1, then PlayNext.
    return --m_left == 0 ? Step::PlayNext : Step::Show;
}

QString NextPartCountdown::note() const
{
    return QStringLiteral(u"下一片 %1…").arg(m_left) + QStringLiteral(u"\n點一下或按 Esc 取消");
}

} // namespace qk::ui
