#include "ui/widgets/Announce.h"

#include <QAccessible>
#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace qk::ui {

namespace {
class ShowAnnouncer final : public QObject {
public:
    explicit ShowAnnouncer(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            announce(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void announceWhenShown(QWidget* widget)
{
    if (widget->property("announcedWhenShown").toBool())
        return;
    widget->setProperty("announcedWhenShown", true);
    new ShowAnnouncer(widget);
}

void announce(QWidget* widget)
{
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace qk::ui
