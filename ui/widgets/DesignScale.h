#pragma once

#include <QPixmap>

class QWidget;

namespace qk::ui {

// A window too small for its design (a laptop screen at 150 % or more) shows the whole design
// smaller instead of cutting it: every widget under a root keeps its design place, size, font
// and pictures multiplied by one factor.

// The factor the design is drawn at inside `widget`: the nearest ancestor's, 1 when none has one.
// The root itself is not scaled (its size is the window's); what it contains is.
double designScaleOf(const QWidget* widget);

// Scales everything under `root` to `factor`. Places, fonts and pictures that other code set
// since the last call are taken as drawn at the previous factor, so a widget moved or re-captioned
// in between keeps what it was given.
void setDesignScale(QWidget* root, double factor);

// `picture` as it is shown inside `widget`: the same pixels, its logical size following the
// design scale.
QPixmap atDesignScale(const QWidget* widget, const QPixmap& picture);

} // namespace qk::ui
