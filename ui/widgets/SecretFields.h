#pragma once

class QAccessibleEvent;

namespace qk::ui {

// Keeps what is typed into password fields (a line edit not in normal echo mode) from the
// accessibility bridge: Qt reports every inserted or removed character of such a field in plain
// text to any accessibility client of the session. The text of those events is replaced by one
// "*" per character, so a screen reader still tells that something was typed or erased.
// Goes in front of whatever handled the events before; calling it again while it is in front
// does nothing.
void guardSecretFields();

// What guardSecretFields puts in front: passes the event on, its text masked when it comes from a
// password field. Qt calls it only while a bridge is active.
void passOnWithoutSecrets(QAccessibleEvent* event);

} // namespace qk::ui
