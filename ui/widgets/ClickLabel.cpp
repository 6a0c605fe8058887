#include "ui/widgets/ClickLabel.h"

#include <QMouseEvent>

namespace qk::ui {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    event->accept();
    emit mouseDown(event->button());
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = event->button() == Qt::LeftButton && m_leftPressed && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    // A handler of mouseUp may hide or move the widget; the click was decided before it ran.
    emit mouseUp(event->button());
    if (click)
        emit clicked();
}

} // namespace qk::ui
