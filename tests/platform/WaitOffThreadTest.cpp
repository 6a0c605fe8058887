/*
 * Tests RunOffThread, which runs work on another thread while the application thread keeps
 * delivering some events: repaint requests and resizes arrive during the wait, keyboard and mouse
 * input is dropped, and timers, close requests and other posted events are held until it returns.
 * Calls handed to RunAfterWait during a wait run after it, in arrival order with the held events.
 * A window marked by CloseInterruptsWaits ends the waiting handler with WaitInterrupted. The
 * helpers post from the worker and record deliveries in a shared log, so each test compares order.
 */
#include "platform/WaitOffThread.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using qk::CloseInterruptsWaits;
using qk::RunAfterWait;
using qk::RunOffThread;
using qk::WaitInProgress;
using qk::WaitInterrupted;

namespace {

// Stands for the window system asking for a repaint: an event the wait must deliver at once.
class RepaintProbe final : public QObject {
public:
    // Set afresh by repaintedDuringWork for each wait; when empty, the request is just consumed.
    std::function<void()> onRepaint;
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        if (onRepaint)
            onRepaint();
        return true;
    }
};

class LoggingWindow final : public QWidget {
public:
    explicit LoggingWindow(std::vector<std::string>& log)
        : m_log(log)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log.push_back("close");
        event->accept();
    }

private:
    std::vector<std::string>& m_log;
};

// Asks the main thread for a repaint from the worker and waits, bounded, for it to happen: true when
// the main thread turned its event loop while the work was still running.
bool repaintedDuringWork(RepaintProbe& probe)
{
    std::promise<void> repainted;
    probe.onRepaint = [&repainted] { repainted.set_value(); };
    QCoreApplication::postEvent(&probe, new QEvent(QEvent::UpdateRequest));
    // The ten-second bound keeps a wait that never delivers the repaint from hanging the test; it
    // then gives false.
    const bool turned = repainted.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    return turned;
}

// A posted event the wait can set aside, logged when delivered.
class LoggedEvent final : public QEvent {
public:
    explicit LoggedEvent(std::string text)
        : QEvent(QEvent::Type(QEvent::User + 1))
        , text(std::move(text))
    {
    }
    LoggedEvent(const LoggedEvent&) = default;
    // Overrides QEvent's copy hook so that a copy keeps its text.
    LoggedEvent* clone() const override { return new LoggedEvent(*this); }
    std::string text;
};

class EventLog final : public QObject {
public:
    explicit EventLog(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    bool event(QEvent* event) override
    {
        // User + 1 is the type LoggedEvent's constructor sets.
        if (event->type() != QEvent::User + 1)
            return QObject::event(event);
        m_log.push_back(static_cast<LoggedEvent*>(event)->text);
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

// From the worker: a queued call, as a player's thread makes, that hands its work to RunAfterWait.
void postHandedOver(QObject* context, std::vector<std::string>& log, std::string text)
{
    QMetaObject::invokeMethod(
        context,
        [context, &log, text] {
            // Logs whether the queued call itself ran inside a wait; the work it hands to
            // RunAfterWait is logged only under the bare text, when RunAfterWait runs it.
            log.push_back(text + (WaitInProgress() ? " arrived in wait" : " arrived outside a wait"));
            RunAfterWait(context, [&log, text] { log.push_back(text); });
        },
        Qt::QueuedConnection);
}

void deliverPending()
{
    // Several passes, because events released after a wait can post further ones.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs action on the application's thread while the wait is in progress and returns after it: the
// student acting while the program waits.
void whileWaiting(const std::function<void()>& action)
{
    // BlockingQueuedConnection holds the worker until action has run on the application thread, so
    // the action falls inside the wait and RunOffThread returns only after it.
    RunOffThread(
        [&] { QMetaObject::invokeMethod(QCoreApplication::instance(), action, Qt::BlockingQueuedConnection); });
}

TEST(RunOffThread, ReturnsAfterTheWorkAndPassesItsFailureOn)
{
    int result = 0;
    RunOffThread([&] { result = 42; });
    EXPECT_EQ(result, 42);

    // An exception thrown by the work is rethrown on the caller's thread.
    EXPECT_THROW(RunOffThread([] { throw std::runtime_error("no reply"); }), std::runtime_error);
}

TEST(RunOffThread, RepaintsWhileWaitingAndHoldsTimersAndCloseRequestsForAfter)
{
    std::vector<std::string> log;
    RepaintProbe probe;
    LoggingWindow window(log);
    window.show();

    // A timer already due and a close request from the window system, both waiting for the loop.
    QTimer keepAlive;
    // An interval of 0 makes the timer due at once; stopping it in its slot keeps "timer" to a
    // single log entry.
    keepAlive.setInterval(0);
    QObject::connect(&keepAlive, &QTimer::timeout, [&] {
        log.push_back("timer");
        keepAlive.stop();
    });
    keepAlive.start();
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);

    bool turned = false;
    RunOffThread([&] { turned = repaintedDuringWork(probe); });
    log.push_back("returned");
    EXPECT_TRUE(turned) << "the window did not repaint during the wait";
    // "returned" first means neither the due timer nor the close request ran inside the wait.
    ASSERT_EQ(log.front(), "returned") << "the program's own events ran inside the wait";

    deliverPending();
    std::vector<std::string> after(log.begin() + 1, log.end());
    // Sorted because the test does not fix the order of the timer and the close.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"close", "timer"}));
    EXPECT_FALSE(window.isVisible());
}

TEST(RunOffThread, DropsKeyboardAndMouseInputButNotWhatTheWindowSystemSaysAboutTheWindow)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    QObject::connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);
    window.show();
    field->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);

    const int widthBefore = window.width();
    bool resizedInWait = false;
    whileWaiting([&] {
        QTest::keyClicks(field, QStringLiteral("1234"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(field, Qt::LeftButton);
        // A resize made inside the wait takes effect, unlike the input before it.
        window.resize(window.width() + 40, window.height());
        resizedInWait = true;
    });
    deliverPending();

    EXPECT_TRUE(resizedInWait);
    EXPECT_EQ(window.width(), widthBefore + 40);
    EXPECT_TRUE(field->text().isEmpty()) << "typed during the wait: " << field->text().toStdString();
    EXPECT_EQ(clicks.count(), 0);

    // Once the wait is over, the same input works.
    QTest::keyClicks(field, QStringLiteral("12"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(RunOffThread, AClosedMarkedWindowEndsTheWaitingHandlerAndClosesAfterIt)
{
    std::vector<std::string> log;
    LoggingWindow marked(log);
    LoggingWindow other(log);
    marked.show();
    other.show();
    // Only this window's close interrupts a wait; the other's close is merely held.
    CloseInterruptsWaits(marked.windowHandle());

    // Another window's close waits for the handler, which goes on.
    bool finished = false;
    EXPECT_NO_THROW(whileWaiting([&] {
        QCoreApplication::postEvent(other.windowHandle(), new QCloseEvent);
        QCoreApplication::processEvents();
    }));
    deliverPending();
    EXPECT_FALSE(other.isVisible());

    log.clear();
    try {
        whileWaiting([&] {
            QCoreApplication::postEvent(marked.windowHandle(), new QCloseEvent);
            QCoreApplication::processEvents();
        });
        log.push_back("handler went on");
    } catch (const WaitInterrupted&) {
        finished = true;
    }
    EXPECT_TRUE(finished);
    // log.front() is read only when the check fails, so an empty log is never dereferenced.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(marked.isVisible()) << "closed inside the handler";
    deliverPending();
    EXPECT_EQ(log, std::vector<std::string>{"close"});
    EXPECT_FALSE(marked.isVisible());
}

TEST(RunOffThread, CallsHandedOverDuringTheWaitRunAfterItInArrivalOrderWithHeldEvents)
{
    std::vector<std::string> log;
    RepaintProbe probe;
    EventLog events(log);
    auto* gone = new QObject;

    EXPECT_FALSE(WaitInProgress());
    bool turned = false;
    RunOffThread([&] {
        postHandedOver(&events, log, "first");
        QCoreApplication::postEvent(&events, new LoggedEvent("held event"));
        // This receiver is deleted by the next queued call before the wait ends, so the work it
        // handed over never shows in the log.
        postHandedOver(gone, log, "deleted receiver");
        QMetaObject::invokeMethod(
            gone, [gone] { delete gone; }, Qt::QueuedConnection);
        postHandedOver(&events, log, "last");
        // Delivered after everything posted above.
        turned = repaintedDuringWork(probe);
    });
    log.push_back("returned");
    ASSERT_TRUE(turned);
    EXPECT_FALSE(WaitInProgress());

    deliverPending();
    // Trace: the three queued calls run inside the wait; after "returned", the held event, posted
    // between "first" and "last", comes out between them, and the deleted receiver's work is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"first arrived in wait", "deleted receiver arrived in wait",
                                             "last arrived in wait", "returned", "first", "held event", "last"}));
}

TEST(RunOffThread, HandedOverCallsWaitOutAWaitBegunBeforeTheirTurn)
{
    std::vector<std::string> log;
    RepaintProbe probe;
    QObject context;
    RunOffThread([&] {
        postHandedOver(&context, log, "call");
        repaintedDuringWork(probe);
    });
    // A second wait starts before the first wait's held work had its turn.
    RunOffThread([&] { repaintedDuringWork(probe); });
    log.push_back("second returned");

    deliverPending();
    // The first wait's handed-over call does not run between the two waits; it waits out the
    // second as well.
    EXPECT_EQ(log, (std::vector<std::string>{"call arrived in wait", "second returned", "call"}));

    // With no wait running, the call runs at once.
    RunAfterWait(&context, [&] { log.push_back("now"); });
    EXPECT_EQ(log.back(), "now");
}

TEST(RunOffThread, RunsDirectlyOffTheApplicationThreadAndInsideAnotherWait)
{
    std::thread::id outer;
    std::thread::id inner;
    RunOffThread([&] {
        outer = std::this_thread::get_id();
        // A RunOffThread called off the application thread runs its work directly on that thread,
        // as the equal ids show.
        RunOffThread([&] { inner = std::this_thread::get_id(); });
    });
    EXPECT_NE(outer, std::this_thread::get_id());
    EXPECT_EQ(inner, outer);
}

} // namespace
