// Keys and clicks the window system delivers while a wait runs: dropped, not handed over afterwards.

#include "platform/WaitOffThread.h"

#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace {

// Real input through the X server, as a student's keyboard and mouse make it.
void xdotool(const QString& arguments)
{
    const std::string command = "xdotool " + arguments.toStdString();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Tells when the window got a given size: the X server's events reach a client in order, so
// whatever was sent before the resize has been through the program's event handling by then.
class SizeWatch final : public QObject {
public:
    SizeWatch(QWidget& window, QSize size)
        : m_size(size)
    {
        window.installEventFilter(this);
    }
    std::future<void> seen() { return m_seen.get_future(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() == m_size && !m_done) {
            m_done = true;
            m_seen.set_value();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSize m_size;
    std::promise<void> m_seen;
    bool m_done = false;
};

TEST(WaitInputXvfb, KeysAndClicksMadeDuringAWaitAreDroppedNotReplayed)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(button);
    QObject::connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    const QString id = QString::number(window.winId());
    // Asked of the window manager, as a click on the window would: the keys then come here.
    xdotool(QStringLiteral("windowactivate --sync %1").arg(id));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    field->setFocus();
    QSignalSpy clicks(button, &QPushButton::clicked);
    const QPoint onButton = button->mapTo(&window, button->rect().center());

    SizeWatch inWait(window, QSize(432, 234));
    std::future<void> arrived = inWait.seen();
    bool allArrived = false;
    qk::RunOffThread([&] {
        // "type" takes the rest of its command line as text: each step is a command of its own.
        xdotool(QStringLiteral("type --delay 10 1234"));
        xdotool(QStringLiteral("key Return"));
        xdotool(QStringLiteral("mousemove --window %1 %2 %3 click 1").arg(id).arg(onButton.x()).arg(onButton.y()));
        xdotool(QStringLiteral("windowsize %1 432 234").arg(id));
        allArrived = arrived.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    });
    ASSERT_TRUE(allArrived) << "the input did not arrive during the wait";

    // Whatever the window system kept back would come now, before this second resize.
    xdotool(QStringLiteral("windowsize %1 400 200").arg(id));
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), QSize(400, 200), 10000);
    EXPECT_TRUE(field->text().isEmpty()) << "replayed after the wait: " << field->text().toStdString();
    EXPECT_EQ(clicks.count(), 0);

    // After the wait the same keyboard and mouse work as always.
    xdotool(QStringLiteral("type --delay 10 12"));
    xdotool(QStringLiteral("mousemove --window %1 %2 %3 click 1").arg(id).arg(onButton.x()).arg(onButton.y()));
    QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 10000);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
}

// The window manager's close (openbox closes the active window on Alt+F4) during a wait of a
// window whose close wins: the waiting handler ends, and the window closes after it.
TEST(WaitInputXvfb, AWindowManagersCloseDuringAWaitEndsTheHandlerAndClosesAfterIt)
{
    QWidget window;
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    qk::CloseInterruptsWaits(window.windowHandle());
    const QString id = QString::number(window.winId());
    xdotool(QStringLiteral("windowactivate --sync %1").arg(id));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));

    SizeWatch inWait(window, QSize(432, 234));
    std::future<void> arrived = inWait.seen();
    bool allArrived = false;
    bool handlerWentOn = false;
    bool interrupted = false;
    try {
        qk::RunOffThread([&] {
            xdotool(QStringLiteral("key alt+F4"));
            xdotool(QStringLiteral("windowsize %1 432 234").arg(id));
            allArrived = arrived.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        });
        handlerWentOn = true;
    } catch (const qk::WaitInterrupted&) {
        interrupted = true;
    }
    ASSERT_TRUE(allArrived) << "the close did not arrive during the wait";
    EXPECT_TRUE(interrupted);
    EXPECT_FALSE(handlerWentOn);
    EXPECT_TRUE(window.isVisible()) << "closed inside the handler";
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
}

} // namespace
