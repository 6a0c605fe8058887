/*
 * A panel that repaints its background, picture and frame after each setter through update().
 */
#include "ui/widgets/PicturePanel.h"

#include "ui/widgets/DesignScale.h"

#include <QPaintEvent>
#include <QPainter>

namespace qk::ui {

PicturePanel::PicturePanel(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicturePanel::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PicturePanel::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void PicturePanel::setBorder(bool border)
{
    m_border = border;
    update();
}

void PicturePanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), m_backColor);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, atDesignScale(this, m_picture));
    if (m_border) {
        painter.setPen(QColor(0, 0, 0));
        // One pixel comes off the right and bottom because a 1-pixel pen draws the rectangle one
        // pixel wider and taller.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace qk::ui
