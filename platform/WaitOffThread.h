#pragma once

#include <functional>

namespace qk {

// Runs work on a worker thread and returns once it has finished, rethrowing whatever it threw: to
// its caller the call blocks as a plain function call would.
//
// Called on the application's thread, the wait turns a local event loop, so the windows keep
// repainting and answering the window system. Nothing else of the program runs inside it: user
// input, timers, close requests, socket notifications and posted events that can be set aside are
// delivered after the wait, in the order they arrived, so a handler never finds its state changed
// under it and never starts a second wait inside the first. Queued slot calls cannot be set aside
// (Qt offers no way to keep one for later) and are delivered when they arrive.
//
// Without an application, on another thread or inside another wait, work runs directly.
void RunOffThread(const std::function<void()>& work);

} // namespace qk
