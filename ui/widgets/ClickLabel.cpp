#include "ui/widgets/ClickLabel.h"

#include <QMouseEvent>

namespace qk::ui {

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Qt delivers the second press of a double-click as a press as well, before the double-click.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        m_inDoubleClick = true;
        m_leftPressed = false;
        return;
    }
    // A new press starts afresh, even if the release that ended a double-click never came here (the
    // pointer grab lost to a dialog, or the window left with the button held).
    m_inDoubleClick = false;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit mouseDown(event->button());
}

// Not passed on to mousePressEvent, as QWidget would: it is no new press.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    m_inDoubleClick = true;
    m_leftPressed = false;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = event->button() == Qt::LeftButton && m_leftPressed && !m_inDoubleClick &&
                       rect().contains(event->position().toPoint());
    m_inDoubleClick = false;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    // A handler of mouseUp may hide or move the widget; the click was decided before it ran.
    emit mouseUp(event->button());
    if (click)
        emit clicked();
}

} // namespace qk::ui
