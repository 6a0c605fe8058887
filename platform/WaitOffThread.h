#pragma once

#include "platform/Error.h"

#include <functional>

class QObject;

namespace qk {

// The program waits in one way: a handler that must wait for something (a server, a copy, a pause)
// does it in RunOffThread below, or hands the rest of its work to a timer or a signal and returns.
// No handler turns an event loop of its own. The nested loops the program runs are these, and only
// these (scripts/check-waits holds the tree to this list):
//   - platform/WaitOffThread.cpp: the wait itself.
//   - platform/ui/QtMessageBoxes.cpp: every message box, modal as Qt runs it.
//   - ui/main/CredentialEntry.cpp: the lock-out window, modal for its countdown.
//   - ui/help/FrmHelp.cpp: the help menu's trouble-shooting windows, modal.
//   - ui/help/SupportLinks.cpp: the help menu, and the download dialog while a worker downloads.
//   - ui/help/SaveLocation.cpp: the system's save dialog.
//   - ui/Program.cpp: the Media Player help opened after a player's failure, modal.
// Inside a modal loop the rest of the program runs on as usual: its handlers are written so that
// nothing they hold is changed by one.

// Runs work on a worker thread and returns once it has finished, rethrowing whatever it threw: to
// its caller the call blocks as a plain function call would.
//
// Called on the application's thread, the wait turns a local event loop, so the windows keep
// repainting and answering the window system. Little else of the program runs inside it. Keyboard
// and mouse input is dropped: the student acted on a screen that the reply is about to change (the
// busy pointer says so), and a key held back until after the wait would reach whatever widget had
// the focus then, visible or not. Timers, close requests, socket notifications and posted events
// that can be set aside are delivered after the wait, in the order they arrived, so a handler never
// finds its state changed under it and never starts a second wait inside the first. Queued slot
// calls, among them the zero-time QTimer::singleShot, cannot be set aside (Qt offers no way to copy
// one) and are delivered when they arrive, as are signals that other threads' work emits on this
// thread: a handler of either that may change state or start a request hands its work to
// RunAfterWait.
//
// Without an application, on another thread or inside another wait, work runs directly.
//
// When a window marked by CloseInterruptsWaits was asked to close during the wait, the wait throws
// WaitInterrupted once the work has finished (whatever it returned or threw): the handler that
// waited ends there, and the close is delivered after it, as a close normally is.
void RunOffThread(const std::function<void()>& work);

// The close of this window (a QWindow receives the window system's close requests; mark the widget
// too when closes are sent to it directly) wins over whatever a waiting handler would do next.
void CloseInterruptsWaits(QObject* window);

// Runs `notice` at once, inside the wait, when a window marked by CloseInterruptsWaits is asked to
// close during a wait (once a wait): the window says that it ends as soon as the reply is in. The
// notice must not wait itself. Empty: nothing is said.
void SetCloseDuringWaitNotice(std::function<void(QObject* window)> notice);

// Runs work here, on the application's thread, as a plain blocking call, for what cannot leave it
// (making a window, starting a player). Input made while it runs is dropped as a wait drops it,
// also what the window system hands over only after the call: a key pressed during a start would
// otherwise act on the window the start opened. Message boxes shown by the work take input.
void RunDroppingInput(const std::function<void()>& work);

// True from the start of RunDroppingInput until the input queued during it has been dropped.
bool DroppingInput();

// A handler's wait ended because the program is being closed: nothing is shown for it.
class WaitInterrupted final : public Error {
public:
    WaitInterrupted()
        : Error(QStringLiteral("程式正在關閉"))
    {
    }
};

// True while RunOffThread waits on the application's thread.
bool WaitInProgress();

// On the application's thread: runs call now when no wait is in progress; otherwise once the wait
// has ended, in arrival order with the events held back by it, and again held back if another wait
// has begun by then. Skipped when context is deleted first.
void RunAfterWait(QObject* context, std::function<void()> call);

} // namespace qk
