#include "ui/main/Skin.h"

namespace qk::ui {

SkinEdition skinEditionFor(const QString& custCode)
{
    if (custCode == u"L001")
        return SkinEdition::L001;
    if (custCode == u"L028")
        return SkinEdition::L028;
    if (custCode == u"L033")
        return SkinEdition::L033;
    return SkinEdition::Common;
}

PanelStyle panelStyleOf(SkinEdition edition)
{
    return edition == SkinEdition::Common ? PanelStyle::Common : PanelStyle::White;
}

QColor optionBackColor(PanelStyle style)
{
    return style == PanelStyle::White ? QColor(255, 255, 255) : QColor(249, 243, 238);
}

} // namespace qk::ui
