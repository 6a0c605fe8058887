#include "ui/widgets/PictureButton.h"

#include "ui/widgets/Make.h"

namespace qk::ui {

PictureButton::PictureButton(QWidget* parent) : ClickLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    showPicture(this, picture);
}

} // namespace qk::ui
