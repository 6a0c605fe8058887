#include "ui/main/PanelFocus.h"

#include "ui/main/ClassPanel.h"
#include "ui/main/DiskPanel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/LoginPanel.h"
#include "ui/widgets/PictureButton.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace qk::ui {

namespace {

bool isTyping(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::InputMethod;
}

} // namespace

PanelFocus::PanelFocus(FrmMain& main)
    : QObject(&main)
    , m_main(main)
    , m_panels{&main.picLogin(), &main.picClass(), &main.picDisk()}
{
    for (QWidget* panel : std::as_const(m_panels)) {
        panel->installEventFilter(this);
        for (QWidget* child : panel->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                child->installEventFilter(this);
    }
}

QWidget* PanelFocus::firstControlOf(const QWidget* panel) const
{
    if (panel == &m_main.picLogin())
        return m_main.picLogin().txtSN();
    if (panel == &m_main.picDisk()) {
        for (int k = 0; k < DiskPanel::kDiskCount; ++k)
            if (!m_main.picDisk().imgDisk(k)->isHidden())
                return m_main.picDisk().imgDisk(k);
        return nullptr;
    }
    if (panel != &m_main.picClass())
        return nullptr;
    // Back from a lesson's disks: the student was choosing a lesson, and goes on from the page.
    const ClassPanel& classes = m_main.picClass();
    if (m_main.picDisk().isVisible()) {
        for (int row = 0; row < classes.rowCount(); ++row)
            if (!classes.lblGoSee(row)->isHidden())
                return classes.lblGoSee(row);
    }
    return classes.cmbClass();
}

bool PanelFocus::shown(const QWidget* widget) const
{
    // Judged against the window, so that it holds before the window is first shown too.
    return widget == &m_main || widget->isVisibleTo(&m_main);
}

QWidget* PanelFocus::firstTabControl(QWidget* panel) const
{
    for (QWidget* next = panel->nextInFocusChain(); next && next != panel; next = next->nextInFocusChain()) {
        if (panel->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && shown(next))
            return next;
    }
    return nullptr;
}

void PanelFocus::focusShownPanel()
{
    for (QWidget* panel : std::as_const(m_panels)) {
        if (!shown(panel))
            continue;
        if (QWidget* control = firstTabControl(panel)) {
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
    QWidget* focus = m_main.focusWidget();
    if (isPanel && event->type() == QEvent::Show) {
        // A panel shown again around a control already in it (a wrong entry) leaves it there.
        if (focus == nullptr || !widget->isAncestorOf(focus) || !focus->isVisible()) {
            if (QWidget* first = firstControlOf(widget))
                first->setFocus(Qt::OtherFocusReason);
        }
    } else if (isPanel && event->type() == QEvent::HideToParent) {
        // Qt moves the focus on only when another control is already on display, which is not so
        // while one panel replaces another: the focus would stay in the hidden field.
        if (focus && widget->isAncestorOf(focus)) {
            focus->clearFocus();
            focusShownPanel();
        }
    } else if (isPanel && event->type() == QEvent::ShowToParent) {
        if (!focus || !shown(focus))
            focusShownPanel();
    } else if (!isPanel && isTyping(event->type()) && !shown(widget)) {
        if (focus == widget) {
            widget->clearFocus();
            focusShownPanel();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qk::ui
