#pragma once

#include <QAccessible>

class QString;
class QWidget;

namespace qk::ui {

// How a screen reader takes a notice: a polite one waits until the current speech ends, an
// assertive one (a refusal, a lock-out, a lost connection) is spoken at once.
enum class Politeness { Polite, Assertive };

// Screen readers speak `text` once, whatever has the focus. The words go through a live region of
// `from`'s window: an empty object whose role is a notification (polite) or an alert (assertive),
// named with the words and reported as newly showing. Qt 6.4 forwards neither QAccessible::Alert
// nor announcement events to AT-SPI, but it does forward a name change and an ObjectShow, and
// screen readers speak a notification or an alert that starts showing. On Windows, where Qt 6.4
// passes neither on to UI Automation, the words also go out as UI Automation's notification event.
void announce(QWidget* from, const QString& text, Politeness politeness);

// Screen readers hear `widget`'s accessible name each time the widget appears: a notice that comes
// without the student doing anything there, such as the wrong-entry banner or the next-part
// countdown.
void announceWhenShown(QWidget* widget, Politeness politeness);

// Screen readers see `widget` in `role` instead of the one Qt gives its class (a plain QWidget
// window would be a "filler"). Call before anything asks for the widget's accessible interface.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace qk::ui
