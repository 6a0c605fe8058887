#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// Shared look of the help and survey windows: designed in twips, fonts named as on Windows.
namespace qk::ui::help {

// 15 twips to a pixel at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

// Fonts carry their Windows names; the program's font substitutions map them to installed ones.
QFont windowsFont(const QString& family, qreal points, bool underline = false);

struct LabelLook {
    QFont font;
    std::optional<QColor> colour; // none: the system's text colour
    bool linkCursor = false;
};

// Places a transparent label that sizes itself to its text, at (left, top) in twips.
void placeLabel(QLabel* label, const QString& name, int leftTwips, int topTwips, const QString& text,
                const LabelLook& look);

// Shrinks a label's font, in steps of a point down to 8 points, until its right edge is at or left
// of rightTwips; a label that fits keeps its font. A text too long even at 8 points is shown with
// its middle left out, whole in the tooltip and the accessible name.
void fitWithin(QLabel* label, int rightTwips);

// The cream of the main window's cards behind a help window's texts, so it reads as the same program.
void applyWindowLook(QWidget* window);

// Gives a window its client size in twips, or more where its fixed texts are drawn wider than the
// design allows for, and puts it in the middle of its screen. Where the screen's free area is too
// small for that (a laptop at 175 % or more), the whole design is drawn smaller to fit it.
void centreOnScreen(QWidget* window, int widthTwips, int heightTwips);

// Gives a window `wanted` as its client size, as much of it as the free area of its screen holds
// with room for the window manager's frame (never below what its layout needs), and places it in
// the middle of that area, lower where its title bar would otherwise leave the area.
void placeWithinScreen(QWidget* window, QSize wanted);

} // namespace qk::ui::help
