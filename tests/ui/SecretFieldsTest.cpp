// The password field's text events on their way to the accessibility bridge. Qt hands them to the
// update handler only while a bridge is active, which the offscreen platform never is; the events
// go here straight to the handler the guard installs, as the field's line control sends them for
// typing, erasing and setting the text.

#include "ui/widgets/SecretFields.h"

#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace qk::test {
namespace {

QStringList& reported()
{
    static QStringList texts;
    return texts;
}

void record(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
        reported() << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        reported() << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated:
        reported() << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted()
                   << static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
        break;
    case QAccessible::ValueChanged:
        reported() << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        break;
    default:
        reported() << QStringLiteral("other");
        break;
    }
}

void send(QAccessibleEvent&& event)
{
    ui::passOnWithoutSecrets(&event);
}

TEST(SecretFields, ThePasswordReachesTheBridgeOnlyAsStarsAndOtherFieldsAsTheyAre)
{
    reported().clear();
    QAccessible::installUpdateHandler(record); // stands for the bridge
    ui::guardSecretFields();

    QLineEdit password;
    password.setEchoMode(QLineEdit::Password);
    QLineEdit plain;
    send(QAccessibleTextInsertEvent(&password, 0, QStringLiteral("7")));
    send(QAccessibleTextRemoveEvent(&password, 0, QStringLiteral("7")));
    send(QAccessibleTextUpdateEvent(&password, 0, QStringLiteral("q9"), QStringLiteral("zx8y")));
    send(QAccessibleValueChangeEvent(&password, QStringLiteral("zx8y")));
    send(QAccessibleEvent(&password, QAccessible::Focus));
    send(QAccessibleTextInsertEvent(&plain, 0, QStringLiteral("ab")));

    QAccessible::installUpdateHandler(nullptr);
    ui::guardSecretFields(); // in front of the bridge again, as the program has it

    EXPECT_EQ(reported(),
              (QStringList{QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("****"), QStringLiteral("**"),
                           QStringLiteral("****"), QStringLiteral("other"), QStringLiteral("ab")}));
}

} // namespace
} // namespace qk::test
