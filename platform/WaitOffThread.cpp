#include "platform/WaitOffThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QVariant>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qk {

namespace {

// Marks a window whose close ends the waiting handler (see CloseInterruptsWaits).
const char* const interruptsProperty = "qkCloseInterruptsWaits";

std::function<void(QObject*)>& closeNotice()
{
    static std::function<void(QObject*)> notice;
    return notice;
}

// What the keyboard, the mouse (and pen, touch, drag and drop) send; what the window system
// sends about the windows themselves (paint, expose, move, resize, focus, close) is not input.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Set aside while a wait runs; posted again after it, in arrival order.
class HoldBack final : public QObject {
public:
    explicit HoldBack(const QObject* waiter)
        : m_waiter(waiter)
    {
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == m_waiter)
            return false;
        if (isInput(event->type())) {
            // Accepted, the override tells the shortcut map that no shortcut may act on the key.
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            return true;
        }
        switch (event->type()) {
        case QEvent::Timer:
            holdTimer(receiver, static_cast<QTimerEvent*>(event)->timerId());
            return true;
        case QEvent::Close:
            if (receiver->property(interruptsProperty).toBool()) {
                // Said once, at once: the close is taken, and waits only for the reply.
                if (!m_interrupted && closeNotice())
                    closeNotice()(receiver);
                m_interrupted = true;
            }
            break;
        case QEvent::Quit:
            break;
        default:
            if (event->type() < QEvent::User)
                return false;
        }
        // Only an event that copies itself whole can be kept; any other is delivered now.
        std::unique_ptr<QEvent> copy(event->clone());
        if (!copy || typeid(*copy) != typeid(*event))
            return false;
        m_held.push_back({receiver, std::move(copy)});
        event->ignore();
        return true;
    }

    bool interrupted() const { return m_interrupted; }

    void postHeld()
    {
        for (auto& [receiver, event] : m_held) {
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        }
        m_held.clear();
    }

private:
    // Where the event dispatcher holds timers back itself, none arrive here. Elsewhere a timer that
    // fell due during the wait fires once after it, however often it fell due.
    void holdTimer(QObject* receiver, int timerId)
    {
        for (const auto& held : m_held) {
            if (held.receiver == receiver && held.event->type() == QEvent::Timer &&
                static_cast<QTimerEvent*>(held.event.get())->timerId() == timerId)
                return;
        }
        m_held.push_back({receiver, std::make_unique<QTimerEvent>(timerId)});
    }

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    const QObject* m_waiter;
    std::vector<Held> m_held;
    bool m_interrupted = false;
};

// The players' module carries its own copy of this file: the state of the wait is kept where both
// copies see it.
const char* const waitingProperty = "qkWaitingOffThread";

// A call handed over during a wait: an event the wait can copy and hold back like any other.
class DeferredCall final : public QEvent {
public:
    DeferredCall(QObject* context, std::function<void()> call)
        : QEvent(type())
        , context(context)
        , call(std::move(call))
    {
    }
    DeferredCall(const DeferredCall&) = default;
    DeferredCall& operator=(const DeferredCall&) = delete;
    ~DeferredCall() override = default;
    DeferredCall* clone() const override { return new DeferredCall(*this); }

    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    QPointer<QObject> context;
    std::function<void()> call;
};

// Receives one DeferredCall and goes with it, so that the context's own event handling is left
// alone.
class CallRunner final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != DeferredCall::type())
            return QObject::event(event);
        auto* deferred = static_cast<DeferredCall*>(event);
        const QPointer<QObject> context = deferred->context;
        const std::function<void()> call = std::move(deferred->call);
        delete this; // as a deferred delete does: nothing of this object is touched after
        if (context)
            call();
        return true;
    }
};

// Drops input while a blocking call runs on the application's thread, and after it until the input
// the window system queued meanwhile has been read. Input that a nested loop started inside the
// call takes (a message box answering a failure) gets through: it reaches what the student sees.
class DropInput final : public QObject {
public:
    DropInput()
        : m_level(QThread::currentThread()->loopLevel())
    {
        count(+1);
    }
    ~DropInput() override { count(-1); }
    DropInput(const DropInput&) = delete;
    DropInput& operator=(const DropInput&) = delete;

    // Kept on the application, where the players module's copy of this file sees it too.
    static int active()
    {
        const QCoreApplication* application = QCoreApplication::instance();
        return application ? application->property(droppingProperty).toInt() : 0;
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!isInput(event->type()) || QThread::currentThread()->loopLevel() > m_level)
            return QObject::eventFilter(receiver, event);
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }

    // A zero timer runs once the window system's queue has been delivered; a second one covers
    // input read in the same turn as the first.
    void endAfterQueuedInput(int turns = 2)
    {
        QTimer::singleShot(0, this, [this, turns] {
            if (turns > 1)
                endAfterQueuedInput(turns - 1);
            else
                deleteLater();
        });
    }

private:
    static constexpr const char* droppingProperty = "qkDroppingInput";
    static void count(int change)
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->setProperty(droppingProperty, active() + change);
    }

    int m_level;
};

} // namespace

bool WaitInProgress()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->property(waitingProperty).toBool();
}

void CloseInterruptsWaits(QObject* window)
{
    if (window)
        window->setProperty(interruptsProperty, true);
}

void SetCloseDuringWaitNotice(std::function<void(QObject* window)> notice)
{
    closeNotice() = std::move(notice);
}

void RunAfterWait(QObject* context, std::function<void()> call)
{
    if (!WaitInProgress()) {
        if (context)
            call();
        return;
    }
    // Sent, not posted, so the wait sets it aside at once, behind whatever arrived before it.
    DeferredCall deferred(context, std::move(call));
    QCoreApplication::sendEvent(new CallRunner, &deferred);
}

void RunOffThread(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || WaitInProgress()) {
        work();
        return;
    }

    QEventLoop loop;
    HoldBack holdBack(&loop);
    application->installEventFilter(&holdBack);
    application->setProperty(waitingProperty, true);

    std::exception_ptr failure;
    bool interrupted = false;
    {
        std::thread worker;
        // However the wait ends, it ends as it began: no worker left running, nothing left held back.
        const auto endWait = qScopeGuard([&] {
            if (worker.joinable())
                worker.join();
            application->setProperty(waitingProperty, false);
            application->removeEventFilter(&holdBack);
            interrupted = holdBack.interrupted();
            holdBack.postHeld();
        });
        const auto body = [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            // Delivered to the loop itself, which the hold-back lets through; if the loop has not
            // started yet, it quits on its first turn.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        };
        try {
            worker = std::thread(body);
        } catch (const std::system_error&) {
            body(); // no thread to be had: the work runs here, as a plain blocking call would
        }
        // Input is let in so that the hold-back drops it: excluded here, the window system would
        // keep it and hand it over after the wait.
        if (worker.joinable())
            loop.exec(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    }
    if (interrupted)
        throw WaitInterrupted();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qk

namespace qk {

bool DroppingInput()
{
    return DropInput::active() > 0;
}

void RunDroppingInput(const std::function<void()>& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    auto* drop = new DropInput;
    application->installEventFilter(drop);
    const auto end = qScopeGuard([drop] {
        // Outside every event loop (a handler called directly) no loop will hand over input queued
        // meanwhile: what came during the work was dropped, and the drop ends with it.
        if (QThread::currentThread()->loopLevel() == 0)
            delete drop;
        else
            drop->endAfterQueuedInput();
    });
    work();
}

} // namespace qk
