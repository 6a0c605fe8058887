#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <functional>

class QObject;

namespace qk::ui {

// The program's server wait as the engines see it. The wait's state lives once, in the program
// (platform/WaitOffThread); the players module is loaded beside it and reaches that state only
// through the program's own functions, handed over here before the first player is made. Until
// then (and in a program that never waits) there is no wait and news is handled as it comes.
struct EngineWaitHooks {
    bool (*inProgress)() = nullptr;
    void (*runAfter)(QObject* context, std::function<void()> call) = nullptr;
};
QK_PLAYER_API void setEngineWaitHooks(EngineWaitHooks hooks);

// True while the program waits for the server on the application's thread.
QK_PLAYER_API bool engineWaitInProgress();
// Runs `call` now, or once the program's wait is over; skipped when `context` is deleted first.
QK_PLAYER_API void runAfterEngineWait(QObject* context, std::function<void()> call);

} // namespace qk::ui
