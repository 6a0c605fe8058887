#include "platform/ui/WaitUntilShown.h"

#include "platform/WaitOffThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qk::platform {

namespace {

// Told by the window's first expose, which Qt paints as it delivers it.
class ExposeLatch final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            {
                const std::lock_guard lock(m_mutex);
                m_exposed = true;
            }
            m_changed.notify_all();
        }
        return false;
    }

    void waitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, limit, [this] { return m_exposed; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_exposed = false;
};

} // namespace

void WaitUntilShown(QWindow& window, int maxMs)
{
    // A wait inside a wait, or off the application's thread, would run without painting: it
    // could only lose time. Outside any event loop (code that drives the windows by hand) the wait's
    // loop would carry out the deletions asked for before it, under the feet of whoever asked.
    if (window.isExposed() || WaitInProgress() || QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread() ||
        QThread::currentThread()->loopLevel() == 0)
        return;
    ExposeLatch latch;
    window.installEventFilter(&latch);
    try {
        RunOffThread([&latch, maxMs] { latch.waitFor(std::chrono::milliseconds(maxMs)); });
    } catch (...) {
        window.removeEventFilter(&latch);
        throw;
    }
    window.removeEventFilter(&latch);
}

} // namespace qk::platform
