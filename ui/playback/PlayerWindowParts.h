#pragma once

class QPushButton;
class QWidget;

namespace qk::ui {

// The windows' geometry was laid out in twips, 15 to a pixel at 96 dots per inch.
constexpr int twipsPerPixel = 15;
constexpr int pxFromTwips(int twips)
{
    return twips / twipsPerPixel;
}

// The graphical close button of both player windows: the program's 28 x 28 picture on white,
// 520 x 490 twips at the top edge (the style's close icon only when the picture is missing).
QPushButton* makeCloseButton(QWidget* parent);

} // namespace qk::ui
