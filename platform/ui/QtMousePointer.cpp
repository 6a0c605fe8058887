/*
 * Maps the pointer state onto at most one application-wide Qt override cursor.
 */
#include "platform/ui/QtMousePointer.h"

#include <QApplication>
#include <QCursor>

namespace qk::platform {

void QtMousePointer::set(Pointer pointer)
{
    // A repeated state would push a second override or pop one that was never pushed.
    if (pointer == m_current)
        return;
    if (pointer == Pointer::Hourglass)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
    m_current = pointer;
}

} // namespace qk::platform
