/*
 * Maps a skin edition to a panel style: only Common keeps the tinted panels, and every other
 * edition gets white ones.
 */
#include "ui/main/Skin.h"

namespace qk::ui {

PanelStyle panelStyleOf(SkinEdition edition)
{
    return edition == SkinEdition::Common ? PanelStyle::Common : PanelStyle::White;
}

QColor optionBackColor(PanelStyle style)
{
    return style == PanelStyle::White ? QColor(255, 255, 255) : QColor(249, 243, 238);
}

} // namespace qk::ui
