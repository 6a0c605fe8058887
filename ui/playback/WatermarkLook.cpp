/*
 * These functions build and place the caption block with the student's number and name.
 * watermarkLookFor first shrinks the font and then cuts the name so the caption fits the picture's
 * width. watermarkPlace sets the block from two fractions and keeps it inside the picture.
 * videoArea gives the part of the picture that the video fills.
 */
#include "ui/playback/WatermarkLook.h"

#include "ui/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace qk::ui {

QFont watermark::baseFont()
{
    return windowsFont(kaiFamily(), 48, true);
}

namespace {

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// One line whatever the server sent: a line break or tab in a name would break the block.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

} // namespace

WatermarkLook watermarkLookFor(const QString& number, const QString& name, int pictureWidth)
{
    const QString lead = oneLine(number) + u',';
    const QString wholeName = oneLine(name);
    // This is the width left after both margins, at least 1 so that the divisions below never
    // divide by zero; a 400 px picture gives 384.
    const int room = std::max(1, pictureWidth - 2 * watermark::marginPx);

    QFont font = watermark::baseFont();
    const int basePixels = std::max(1, QFontInfo(font).pixelSize());
    int pixels = basePixels;
    QString text = lead + wholeName;
    if (const int full = advance(font, text); full > room) {
        // The font shrinks in proportion to the overflow: with a 64 px base, a 768 px text in 384
        // px of room gives 32 px. It never goes below smallestPixelSize, so the text may still be
        // too wide.
        pixels = std::max(watermark::smallestPixelSize, basePixels * room / full);
        font.setPixelSize(pixels);
    }
    if (advance(font, text) > room) {
        const QFontMetrics metrics(font);
        // The name is cut to the room left after the number. When elidedText returns empty for a
        // non-empty name, a bare ellipsis is used instead.
        QString cut = metrics.elidedText(wholeName, Qt::ElideRight, room - metrics.horizontalAdvance(lead));
        if (cut.isEmpty() && !wholeName.isEmpty())
            cut = QStringLiteral(u"…");
        text = lead + cut;
        // Too narrow even for the number at the smallest size: the number is still shown whole.
        if (const int left = advance(font, text); left > room) {
            // Below the smallest size, the font shrinks again in proportion, down to at least 1
            // px.
            pixels = std::max(1, pixels * room / left);
            font.setPixelSize(pixels);
        }
    }
    // 70 px at 48 pt, as the watermark always was, and in proportion when smaller.
    const int height = static_cast<int>(std::lround(double(watermark::heightPx) * pixels / double(basePixels)));
    return {font, text, QSize(advance(font, text), height)};
}

QPoint watermarkPlace(const QSize& picture, const QSize& block, double r1, double r2)
{
    constexpr double twips = 15.0;
    // At fifteen twips a pixel the offsets are about 66.7 and 20 px. With 1000 px of room beside
    // the block and r1 0.5, left is 400 + 66.7, floored to 466.
    const double left = (picture.width() - block.width()) * 0.8 * r1 + 1000 / twips;
    const double top = (picture.height() - block.height()) * 0.8 * r2 + 300 / twips;
    // When the block is larger than the picture, both upper bounds are 0 and the block sits at
    // that edge.
    const int maxLeft = std::max(0, picture.width() - block.width());
    const int maxTop = std::max(0, picture.height() - block.height());
    return {std::clamp(static_cast<int>(std::floor(left)), 0, maxLeft),
            std::clamp(static_cast<int>(std::floor(top)), 0, maxTop)};
}

QRect videoArea(const QSize& picture, const QSize& video)
{
    // An unknown or zero video size, or an empty picture, gives the whole picture.
    if (video.width() <= 0 || video.height() <= 0 || picture.isEmpty())
        return QRect(QPoint(0, 0), picture);
    // For example, a 1600x900 video in an 800x600 picture fits 800x450 at (0, 75).
    const QSize fitted = video.scaled(picture, Qt::KeepAspectRatio);
    return {QPoint((picture.width() - fitted.width()) / 2, (picture.height() - fitted.height()) / 2), fitted};
}

} // namespace qk::ui
