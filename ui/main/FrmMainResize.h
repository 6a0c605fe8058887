#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace qk::ui {

// Client size of the un-maximised main window: the design size where it fits, otherwise as much
// of it as fits, frame included, into the screen's free area. Never grows past the design size.
QSize restoredClientSize(QSize design, QSize freeArea, QMargins frame);

// Where the restored window's frame goes: where it is, moved just enough to lie inside the free area.
QPoint restoredFramePosition(QRect frame, QRect freeArea);

// The factor the main window's design is drawn at for a client size (pixels): 1 where the design
// fits, otherwise whatever makes it fit, but never below one half.
double designScaleFor(QSize client);

} // namespace qk::ui
