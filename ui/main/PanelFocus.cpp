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

PanelFocus::PanelFocus(FrmMain& main)
    : QObject(&main)
    , m_main(main)
{
    for (QWidget* panel : {static_cast<QWidget*>(&main.picLogin()), static_cast<QWidget*>(&main.picClass()),
                           static_cast<QWidget*>(&main.picDisk())})
        panel->installEventFilter(this);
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

bool PanelFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* panel = static_cast<QWidget*>(watched);
        QWidget* focused = m_main.focusWidget();
        // A panel shown again around a control already in it (a wrong entry) leaves it there.
        if (focused == nullptr || !panel->isAncestorOf(focused) || !focused->isVisible()) {
            if (QWidget* first = firstControlOf(panel))
                first->setFocus(Qt::OtherFocusReason);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qk::ui
