/*
 * Connects to the accessibility bus as a second client, the way a screen reader does, and records
 * which objects of this same process announce themselves. The two slots only queue the raw
 * signals. heard() drains that queue through record(), which asks each sender back for its name
 * and role. ask() keeps the event loop turning while it waits, because the toolkit that answers
 * runs on this thread. waitFor() and waitUntilHeard() poll heard() between turns of the loop.
 * connectToBus() must succeed before any other call, and roleOf() also needs at least one recorded
 * event, since it uses the sender remembered there.
 */
#include "AtspiListener.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>

namespace qk::test {

namespace {
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
} // namespace

// Stops at the first step that fails and puts the reason in `why`. If only a registration fails,
// the bus connection and the signal subscriptions stay in place.
bool AtspiListener::connectToBus(QString& why)
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        why = QStringLiteral("no session bus");
        return false;
    }
    // The accessibility bus is a separate bus; the session bus only supplies its address through
    // this call.
    const QDBusReply<QString> address =
        session.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                    QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (!address.isValid() || address.value().isEmpty()) {
        why = QStringLiteral("no accessibility bus: ") + address.error().message();
        return false;
    }
    m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("qk-atspi-listener"));
    if (!m_bus.isConnected()) {
        why = QStringLiteral("cannot reach the accessibility bus: ") + m_bus.lastError().message();
        return false;
    }
    const QString events = QStringLiteral("org.a11y.atspi.Event.Object");
    // An empty service and an empty path match these signals from any sender and any object on the
    // bus.
    m_bus.connect(QString(), QString(), events, QStringLiteral("StateChanged"), this, SLOT(stateChanged(QDBusMessage)));
    m_bus.connect(QString(), QString(), events, QStringLiteral("PropertyChange"), this,
                  SLOT(propertyChanged(QDBusMessage)));
    // As a screen reader does: the toolkit sends only the events somebody registered for.
    for (const QString& event :
         {QStringLiteral("Object:StateChanged:Showing"), QStringLiteral("Object:StateChanged:Focused"),
          QStringLiteral("Object:PropertyChange:AccessibleName")}) {
        QDBusMessage registration =
            QDBusMessage::createMethodCall(registryService, QStringLiteral("/org/a11y/atspi/registry"),
                                           QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration.setArguments({event});
        const QDBusMessage reply = m_bus.call(registration);
        // Only an error reply counts as a refusal; registrations made before a refused one are not
        // undone.
        if (reply.type() == QDBusMessage::ErrorMessage) {
            why = QStringLiteral("the registry refused ") + event + QStringLiteral(": ") + reply.errorMessage();
            return false;
        }
    }
    return true;
}

bool AtspiListener::waitUntilHeard(const std::function<void()>& probe)
{
    // The toolkit learns of the new listener from the registry's signal, a moment after the
    // registration; a probe repeated until it is heard shows that moment has passed.
    const QDeadlineTimer deadline(20000);
    // Polls for up to 20 seconds. Until Qt's accessibility is active, no event can be sent, so the
    // loop only turns the event loop in 50 ms slices.
    while (!deadline.hasExpired()) {
        if (QAccessible::isActive()) {
            forget();
            probe();
            // Any event at all within 250 ms proves the path works. forget() just before the probe
            // keeps earlier events from counting.
            if (waitFor([](const Heard&) { return true; }, 250))
                return true;
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    return false;
}

// Only queues the signal; any reading back happens later in record().
void AtspiListener::stateChanged(const QDBusMessage& message)
{
    m_pending.append(message);
}

void AtspiListener::propertyChanged(const QDBusMessage& message)
{
    m_pending.append(message);
}

// Reading the source back calls into this same process, whose toolkit answers on the main thread:
// the questions are asked here, outside the signal's delivery, with the loop turning meanwhile.
void AtspiListener::record(const QDBusMessage& message)
{
    // Each event overwrites the remembered sender; roleOf() addresses this service.
    m_appService = message.service();
    const QVariantList args = message.arguments();
    Heard heard;
    // The first argument is the event kind and the second its detail; a missing argument gives an
    // empty string or 0.
    heard.kind = args.value(0).toString();
    heard.detail = args.value(1).toInt();
    const QDBusMessage name = ask(message.service(), message.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("Get"), {accessibleInterface, QStringLiteral("Name")});
    // Properties.Get wraps the name in a variant, which is unwrapped here. An error reply has no
    // arguments, so the name comes out empty.
    heard.name = name.arguments().value(0).value<QDBusVariant>().variant().toString();
    const QDBusMessage role =
        ask(message.service(), message.path(), accessibleInterface, QStringLiteral("GetRoleName"));
    heard.role = role.arguments().value(0).toString();
    m_heard.append(heard);
}

QList<AtspiListener::Heard> AtspiListener::heard()
{
    // record() turns the event loop, so signals arriving during the drain are queued and taken in
    // this same loop, still in arrival order.
    while (!m_pending.isEmpty())
        record(m_pending.takeFirst());
    return m_heard;
}

bool AtspiListener::waitFor(const std::function<bool(const Heard&)>& pred, int ms)
{
    const QDeadlineTimer deadline(ms);
    // The do-while checks at least once even when `ms` is 0. Each check scans every event heard
    // since the last forget(), so a match from before this call also counts.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const Heard& h : heard()) {
            if (pred(h))
                return true;
        }
    } while (!deadline.hasExpired());
    return false;
}

QDBusMessage AtspiListener::ask(const QString& service, const QString& path, const QString& interface,
                                const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // The call's own 5-second timeout ends before the 6-second local deadline, so an overdue
    // answer normally returns as an error reply. An error reply leaves the name or role empty.
    QDBusPendingCall pending = m_bus.asyncCall(call, 5000);
    const QDeadlineTimer deadline(6000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pending.reply();
}

QString AtspiListener::roleOf(QObject* object)
{
    // Empty until some event has been recorded, because only then is this process's name on the
    // bus known.
    if (m_appService.isEmpty())
        return {};
    // The object's path on the bus is the one the toolkit gives it: its accessible id.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    if (node == nullptr)
        return {};
    // Builds the object path from the accessible's unique id. For example, id 42 gives
    // /org/a11y/atspi/accessible/42.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(node));
    const QDBusMessage role = ask(m_appService, path, accessibleInterface, QStringLiteral("GetRoleName"));
    return role.arguments().value(0).toString();
}

} // namespace qk::test
