#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace qk::ui {

// How the student's number and name look over a picture: white bold 標楷體 48 pt on a green block
// 70 px high, the whole block drawn at alpha 50 of 255 (about 20 % opaque).
namespace watermark {
inline constexpr int alpha = 50;
inline constexpr int heightPx = 70;
// Never smaller than this while a name can still be cut instead: the number stays legible.
inline constexpr int smallestPixelSize = 24;
// Kept free on either side inside the picture.
inline constexpr int marginPx = 8;
inline QColor background()
{
    return {23, 114, 14};
}
QFont baseFont();
} // namespace watermark

struct WatermarkLook {
    QFont font;
    QString text;
    QSize size; // the green block; the text fills its width
};

// The look that fits a picture `pictureWidth` wide: the full caption "number,name" at 48 pt when it
// fits; else smaller, down to the smallest size; else the name cut with an ellipsis. The number is
// never cut: in a picture too narrow for it at the smallest size the text shrinks further.
WatermarkLook watermarkLookFor(const QString& number, const QString& name, int pictureWidth);

// Where the block goes inside a picture, r1 and r2 in [0, 1): its left edge 1000 twips plus up to
// 80 % of the room beside it, its top 300 twips plus up to 80 % of the room below it, as the
// watermark always wandered; then kept wholly inside the picture.
QPoint watermarkPlace(const QSize& picture, const QSize& block, double r1, double r2);

// Where a video of `video` size shows in a picture widget: fitted with its proportions, centred
// between black bands. The whole widget while the video's size is unknown.
QRect videoArea(const QSize& picture, const QSize& video);

} // namespace qk::ui
