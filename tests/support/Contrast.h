#pragma once

#include <QColor>
#include <QFont>
#include <algorithm>
#include <cmath>

namespace qk::test {

// WCAG 2.1 relative luminance of an opaque colour.
inline double relativeLuminance(const QColor& colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG AA: 3:1 for large text (18 pt, or 14 pt bold; a point is 4/3 pixel), 4.5:1 for the rest.
inline double requiredTextContrast(double pixelSize, bool bold)
{
    const bool large = pixelSize >= 24.0 || (bold && pixelSize >= 56.0 / 3.0);
    return large ? 3.0 : 4.5;
}

// Non-text: control pictures, icons, focus rings.
inline constexpr double kNonTextContrast = 3.0;

} // namespace qk::test
