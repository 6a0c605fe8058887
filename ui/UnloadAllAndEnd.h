#pragma once

namespace qk::ui {

// Closes every open window, in the order the application lists them (each runs its own unload
// step), then ends the program's event loop so the process exits normally.
void UnloadAllAndEnd();

} // namespace qk::ui
