#pragma once

#include <QColor>

class QPainter;
class QRegion;
class QWidget;

namespace qk::ui {

// The one focus indicator of the program: a dark band outside a white line, each at least 3:1
// against whatever lies on either side of it (dark on cream and white, white on dark faces).
inline constexpr int kFocusRingWidth = 3;
QColor focusRingDark();

// Paints the ring along the inside edge of `shape`: the outer two pixels dark, the innermost white.
void paintFocusRing(QPainter& painter, const QRegion& shape);

// Draws the ring around `control` whenever it has the keyboard focus, just outside its rectangle
// where its parent leaves room (inside its edge where not), so the ring never covers what the
// control shows. For the style's own controls (fields, lists, options, boxes), whose focus marks
// are a caret, a 1-pixel border or a faint dotted line. With `outline`, the ring goes around that
// widget instead: the picture a borderless field sits in.
void showFocusRing(QWidget* control, QWidget* outline = nullptr);

} // namespace qk::ui
