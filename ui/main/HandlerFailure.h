#pragma once

#include <QString>
#include <functional>

namespace qk {
struct Services;
}

namespace qk::ui {

// Runs a handler body the way every handler that talks to a server runs: the hourglass while it
// works; any failure restores the arrow and shows its description in an error box, except a wait
// that the closing of the program ended, which shows nothing. Returns false when the body failed.
bool runReportingFailure(Services& services, const std::function<void()>& body);

// Runs one step whose failure must neither stop nor disturb the student (keep-alives, end records).
void ignoringFailure(const std::function<void()>& step);

} // namespace qk::ui
