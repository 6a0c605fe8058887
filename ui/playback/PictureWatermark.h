#pragma once

#include <QPixmap>
#include <QWidget>

namespace qk::ui {

// The watermark drawn by a player window itself, over its picture: the watermark window's own
// picture at the watermark window's translucency. In full screen a window manager stacks the player
// above every other window, the always-on-top watermark included; what the player draws itself
// cannot be stacked away from the picture, nor left out of a capture of the player's window.
class PictureWatermark final : public QWidget {
    Q_OBJECT
public:
    explicit PictureWatermark(QWidget* parent);
    PictureWatermark(const PictureWatermark&) = delete;
    PictureWatermark& operator=(const PictureWatermark&) = delete;

    // The watermark window's look, opaque; it is drawn here at the watermark's alpha.
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace qk::ui
