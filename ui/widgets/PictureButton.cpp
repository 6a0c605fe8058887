/*
 * A clickable picture label whose mouse area is cut down to the picture's opaque pixels through a
 * widget mask.
 */
#include "ui/widgets/PictureButton.h"

#include "ui/widgets/Make.h"

#include <QBitmap>
#include <QRegion>

namespace qk::ui {

namespace {
// The picture's opaque pixels in the widget's own coordinates; empty when it has no transparency.
QRegion opaqueRegion(const QPixmap& picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return {};
    const QSize size = picture.deviceIndependentSize().toSize();
    QImage alpha = picture.toImage().createAlphaMask();
    // The alpha mask comes in device pixels: for a 2× picture of 80×40 pixels it is scaled to
    // 40×20, so it lines up with widget coordinates.
    if (alpha.size() != size)
        alpha = alpha.scaled(size);
    return QRegion(QBitmap::fromImage(alpha));
}
} // namespace

PictureButton::PictureButton(QWidget* parent)
    : ClickLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setKind(Kind::Button);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    showPicture(this, picture);
    const QRegion opaque = opaqueRegion(picture);
    // A null or fully opaque picture clears any mask left by the previous picture, so the whole
    // rectangle takes clicks.
    if (opaque.isEmpty())
        clearMask();
    else
        setMask(opaque);
}

} // namespace qk::ui
