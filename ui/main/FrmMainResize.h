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

} // namespace qk::ui
