#pragma once

class QWidget;

namespace qk::ui {

// The system's request to end the program (a shut-down, a log-off, SIGTERM or SIGINT) closes `main`
// as the window system's close does: its unload step sends the pending end record and closes the
// players, which keep their places. A request during a server wait is carried out once the reply is
// in, as any close then is.
void CloseOnTermination(QWidget& main);

} // namespace qk::ui
