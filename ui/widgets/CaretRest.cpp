/*
 * Remembers the system's caret flash time and, through an application-wide event filter, restarts
 * a single-shot timer on each key press, mouse press, focus-in or input-method event; the timer's
 * rest sets the flash time to zero, and the next such event or the destructor calls wake to
 * restore it.
 */
#include "ui/widgets/CaretRest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace qk::ui {

CaretRest::CaretRest(QObject* parent, int restAfter)
    : QObject(parent)
    , m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(restAfter);
    connect(&m_timer, &QTimer::timeout, this, &CaretRest::rest);
    QCoreApplication::instance()->installEventFilter(this);
    m_timer.start();
}

CaretRest::~CaretRest()
{
    wake();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
        wake();
        m_timer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    // A flash time of zero or less read at construction means carets never blink, so there is
    // nothing to stop or restore.
    if (m_resting || m_flashTime <= 0)
        return;
    m_resting = true;
    // Text fields follow the change at once: their blink timers stop with the caret shown.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

} // namespace qk::ui
