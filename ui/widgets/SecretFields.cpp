/*
 * An accessibility update handler placed in front of whatever handled the events before. Events
 * from line edits not in normal echo mode are rebuilt with each text replaced by as many
 * asterisks, then passed on; other events pass unchanged. s_next holds the earlier handler. When
 * there was none, forward briefly removes this handler so that Qt's own path delivers the event.
 */
#include "ui/widgets/SecretFields.h"

#include <QAccessible>
#include <QLineEdit>

namespace qk::ui {

namespace {

// The handler installed before guardSecretFields; null when none was installed.
QAccessible::UpdateHandler s_next = nullptr;

bool isSecretField(const QObject* object)
{
    const auto* field = qobject_cast<const QLineEdit*>(object);
    return field != nullptr && field->echoMode() != QLineEdit::Normal;
}

QString masked(const QString& text)
{
    // Keeps the length, so "abc" becomes "***".
    return QString(text.size(), u'*');
}

void forward(QAccessibleEvent* event)
{
    if (s_next != nullptr) {
        s_next(event);
        return;
    }
    // Nothing was in front of the bridge: step aside for this one event so that it reaches it.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    // Put back at once, so later events come through the masking again.
    QAccessible::installUpdateHandler(passOnWithoutSecrets);
}

} // namespace

void passOnWithoutSecrets(QAccessibleEvent* event)
{
    QObject* object = event->object();
    if (!isSecretField(object)) {
        forward(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        // The position is kept and only the text is masked, so a client still knows where the
        // change happened.
        QAccessibleTextInsertEvent safe(object, inserted->changePosition(), masked(inserted->textInserted()));
        forward(&safe);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent safe(object, removed->changePosition(), masked(removed->textRemoved()));
        forward(&safe);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent safe(object, updated->changePosition(), masked(updated->textRemoved()),
                                        masked(updated->textInserted()));
        forward(&safe);
        return;
    }
    case QAccessible::ValueChanged: {
        const auto* changed = static_cast<QAccessibleValueChangeEvent*>(event);
        QAccessibleValueChangeEvent safe(object, masked(changed->value().toString()));
        forward(&safe);
        return;
    }
    default:
        forward(event);
        return;
    }
}

void guardSecretFields()
{
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(passOnWithoutSecrets);
    // Not stored when this handler was already in front, since it would then forward to itself
    // without end.
    if (before != passOnWithoutSecrets)
        s_next = before;
}

} // namespace qk::ui
