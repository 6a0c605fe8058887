#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace qk::ui {

// The design is laid out in twips; one logical pixel is 15 twips.
inline constexpr double kTwipsPerPixel = 15.0;

inline int tw(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline double toTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

inline QRect twRect(double left, double top, double width, double height)
{
    return {tw(left), tw(top), tw(width), tw(height)};
}

inline void placeTw(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twRect(left, top, width, height));
}

} // namespace qk::ui
