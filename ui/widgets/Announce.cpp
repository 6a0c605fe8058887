#include "ui/widgets/Announce.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QObject>
#include <QVariant>
#include <QWidget>

#if defined(Q_OS_WIN)
#include "platform/win/ScreenReaderNoticeWin.h"

#include <string_view>
#endif

namespace qk::ui {

namespace {
constexpr char roleProperty[] = "qkAccessibleRole";

QAccessibleInterface* roleOverride(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// Empty and zero-sized: it draws nothing and takes no click; it exists to be spoken.
QWidget* liveRegion(QWidget* from, Politeness politeness)
{
    QWidget* window = from->window();
    const QString name =
        politeness == Politeness::Assertive ? QStringLiteral("assertiveRegion") : QStringLiteral("politeRegion");
    if (auto* region = window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return region;
    auto* region = new QWidget(window);
    region->setObjectName(name);
    setAccessibleRole(region,
                      politeness == Politeness::Assertive ? QAccessible::AlertMessage : QAccessible::Notification);
    region->setAttribute(Qt::WA_TransparentForMouseEvents);
    region->setFocusPolicy(Qt::NoFocus);
    region->setGeometry(0, 0, 0, 0);
    region->hide();
    return region;
}

class ShowAnnouncer final : public QObject {
public:
    ShowAnnouncer(QWidget* widget, Politeness politeness)
        : QObject(widget)
        , m_politeness(politeness)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // What a screen reader would read there: the accessible name, or a label's words.
            auto* widget = static_cast<QWidget*>(watched);
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget))
                announce(widget, node->text(QAccessible::Name), m_politeness);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Politeness m_politeness;
};
} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleOverride);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(roleProperty, static_cast<int>(role));
}

void announce(QWidget* from, const QString& text, Politeness politeness)
{
    if (text.trimmed().isEmpty())
        return;
    // Named while hidden, then shown: one "showing" event that carries the words. A window not
    // yet on screen shows its region, and says the words, when it appears.
    QWidget* region = liveRegion(from, politeness);
    region->hide();
    region->setAccessibleName(text);
    region->show();
    region->lower();
#if defined(Q_OS_WIN)
    // Qt 6.4 passes name changes to UI Automation for combo boxes only, and a showing object not
    // at all: there the system's own notification event carries the words.
    if (QWidget* window = from->window(); window->testAttribute(Qt::WA_WState_Created))
        platform::win::raiseScreenReaderNotice(
            static_cast<std::uintptr_t>(window->winId()),
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())),
            politeness == Politeness::Assertive);
#endif
}

void announceWhenShown(QWidget* widget, Politeness politeness)
{
    if (widget->property("announcedWhenShown").toBool())
        return;
    widget->setProperty("announcedWhenShown", true);
    new ShowAnnouncer(widget, politeness);
}

} // namespace qk::ui
