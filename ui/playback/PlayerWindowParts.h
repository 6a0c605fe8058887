#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QPushButton;
class QWidget;

namespace qk::platform {
class RandomSource;
}

namespace qk::ui {

class Forms;

// The windows' geometry was laid out in twips, 15 to a pixel at 96 dots per inch.
constexpr int twipsPerPixel = 15;
constexpr int pxFromTwips(int twips)
{
    return twips / twipsPerPixel;
}

// The graphical close button of both player windows: the program's 28 x 28 picture on white,
// 520 x 490 twips at the top edge (the style's close icon only when the picture is missing).
QPushButton* makeCloseButton(QWidget* parent);

// Where the watermark jumps to over a player window, r1 and r2 in [0, 1): its left edge lies
// 1000 twips plus up to 80 % of the room left beside it into the player window's outer rectangle,
// its top 300 twips plus up to 80 % of the room below it. Screen coordinates.
QPoint watermarkPosition(const QRect& playerFrame, const QSize& waterFrame, double r1, double r2);

// Brings the watermark to the front (loading it hidden when it is not loaded) and, when `move` is
// set, puts it at a fresh random place over `player`. Errors are the caller's to ignore.
void raiseAndMoveWatermark(Forms& forms, const QWidget& player, platform::RandomSource& random, bool move);

} // namespace qk::ui
