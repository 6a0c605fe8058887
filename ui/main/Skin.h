#pragma once

#include "app/Editions.h"

#include <QColor>

namespace qk::ui {

using SkinEdition = EditionSkin;
enum class PanelStyle { White, Common };

PanelStyle panelStyleOf(SkinEdition edition);
// Back colour of the player option buttons in a style.
QColor optionBackColor(PanelStyle style);

} // namespace qk::ui
