/*
 * Turns a left-button press and release over the label into one clicked signal.
 */
#include "ui/help/LinkLabel.h"

#include <QMouseEvent>

namespace qk::ui::help {

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, or one after a press by another button, is not a click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace qk::ui::help
