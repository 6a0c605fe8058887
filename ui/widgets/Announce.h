#pragma once

class QWidget;

namespace qk::ui {

// Screen readers hear `widget` (read by its accessible name) each time it appears: a notice that
// comes without the student doing anything there, such as the wrong-entry banner, the lock-out or
// the next-part countdown.
void announceWhenShown(QWidget* widget);

// Tells screen readers now that `widget` has something to say.
void announce(QWidget* widget);

} // namespace qk::ui
