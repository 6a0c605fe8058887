#include "ui/main/PanelFocus.h"

#include <QEvent>
#include <QWidget>

namespace qk::ui {

namespace {

bool isTyping(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::InputMethod;
}

} // namespace

PanelFocus::PanelFocus(QWidget& window, const QList<QWidget*>& panels)
    : QObject(&window)
    , m_window(window)
    , m_panels(panels)
{
    for (QWidget* panel : panels) {
        panel->installEventFilter(this);
        for (QWidget* child : panel->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                child->installEventFilter(this);
    }
}

bool PanelFocus::shown(const QWidget* widget) const
{
    // Judged against the window, so that it holds before the window is first shown too.
    return widget == &m_window || widget->isVisibleTo(&m_window);
}

QWidget* PanelFocus::firstControl(QWidget* panel) const
{
    for (QWidget* next = panel->nextInFocusChain(); next && next != panel; next = next->nextInFocusChain()) {
        if (panel->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && shown(next))
            return next;
    }
    return nullptr;
}

void PanelFocus::focusShownPanel(QWidget* first)
{
    QList<QWidget*> order{first};
    order.append(m_panels);
    for (QWidget* panel : std::as_const(order)) {
        if (!panel || !shown(panel))
            continue;
        if (QWidget* control = firstControl(panel)) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool PanelFocus::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    const bool isPanel = m_panels.contains(widget);
    QWidget* focus = m_window.focusWidget();
    if (isPanel && event->type() == QEvent::HideToParent) {
        // Qt moves the focus on only when another control is already on display, which is not so
        // while one panel replaces another: the focus would stay in the hidden field.
        if (focus && widget->isAncestorOf(focus)) {
            focus->clearFocus();
            focusShownPanel(nullptr);
        }
    } else if (isPanel && event->type() == QEvent::ShowToParent) {
        if (!focus || !shown(focus))
            focusShownPanel(widget);
    } else if (!isPanel && isTyping(event->type()) && !shown(widget)) {
        if (focus == widget) {
            widget->clearFocus();
            focusShownPanel(nullptr);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qk::ui
