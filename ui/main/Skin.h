#pragma once

#include <QColor>
#include <QString>

namespace qk::ui {

enum class SkinEdition { L001, L028, L033, Common };
enum class PanelStyle { White, Common };

// Three schools have their own background; the comparison is exact, so "l001" is the common skin.
SkinEdition skinEditionFor(const QString& custCode);
PanelStyle panelStyleOf(SkinEdition edition);
// Back colour of the player option buttons in a style.
QColor optionBackColor(PanelStyle style);

} // namespace qk::ui
