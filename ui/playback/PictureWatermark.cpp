#include "ui/playback/PictureWatermark.h"

#include "ui/playback/FrmWater.h"

#include <QPainter>

namespace qk::ui {

PictureWatermark::PictureWatermark(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureWatermark"));
    // Like the watermark window, it keeps a click for itself, and it never takes the keyboard.
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PictureWatermark::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    resize(picture.deviceIndependentSize().toSize());
    update();
}

void PictureWatermark::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setOpacity(FrmWater::alpha / 255.0);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace qk::ui
