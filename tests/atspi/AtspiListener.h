#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace qk::test {

// What a screen reader hears from this process over the accessibility bus: it connects as a
// separate client, registers for the events a screen reader registers for, and records each event
// with the name and role its source reports when asked back over the bus.
class AtspiListener final : public QObject {
    Q_OBJECT
public:
    struct Heard {
        QString kind;   // "showing", "accessible-name", "focused", ...
        int detail = 0; // 1 when the object starts showing, has the focus, ...
        QString name;   // the source's name, read back over the bus
        QString role;   // the source's role name, as AT-SPI spells it ("notification", "alert", ...)
    };

    // Connects through the session bus's accessibility bus; false (with `why`) if there is none.
    bool connectToBus(QString& why);
    // Waits until this process's events reach the listener; false if they never do.
    bool waitUntilHeard(const std::function<void()>& probe);

    // Events heard so far; forget() clears them.
    QList<Heard> heard();
    void forget() { m_heard.clear(); }
    // Processes events until `heard` holds an event matching `pred`, or `ms` pass.
    bool waitFor(const std::function<bool(const Heard&)>& pred, int ms = 5000);

    // The role name `object` reports over the bus (empty before anything was heard from it).
    QString roleOf(QObject* object);

private slots:
    void stateChanged(const QDBusMessage& message);
    void propertyChanged(const QDBusMessage& message);

private:
    QDBusMessage ask(const QString& service, const QString& path, const QString& interface, const QString& method,
                     const QVariantList& arguments = {});
    void record(const QDBusMessage& message);

    QDBusConnection m_bus{QString()};
    QString m_appService; // this process's name on the accessibility bus
    QList<QDBusMessage> m_pending;
    QList<Heard> m_heard;
};

} // namespace qk::test
