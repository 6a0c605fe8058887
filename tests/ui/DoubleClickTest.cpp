#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

namespace qk::test {
namespace {

using PictureButtonClicks = MainWindowFixture;

// Every picture button of the main window, by the name it carries (lblMain is a plain picture
// that nothing clicks).
const char* const kButtons[] = {"cmdOK",     "cmdClear",  "lblGoSee_0", "cmdNext",    "cmdPrevious",
                                "imgDisk_0", "lblDisk_0", "lblLogOut",  "lblPrevious"};

// Presses and releases the left button at the middle of a widget through the window system's
// path, so that Qt itself decides what is a double-click; the times are the events' own, in ms.
class Mouse {
public:
    explicit Mouse(QWidget& target)
        : m_target(target)
        , m_time(QTest::lastMouseTimestamp + 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
    }
    ~Mouse() { QTest::lastMouseTimestamp = m_time + 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    void clickAfter(int milliseconds)
    {
        m_time += milliseconds;
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        m_time += 20;
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }

private:
    void send(QEvent::Type type, Qt::MouseButtons state)
    {
        QWindow* window = m_target.window()->windowHandle();
        const QPoint global = m_target.mapToGlobal(m_target.rect().center());
        qt_handleMouseEvent(window, window->mapFromGlobal(global), global, state, Qt::LeftButton, type, Qt::NoModifier,
                            m_time);
    }

    QWidget& m_target;
    int m_time;
};

// Shows the button and everything it sits in, and counts its clicks instead of acting on them.
ui::ClickLabel& prepare(ui::FrmMain& main, const char* name, int& clicks)
{
    auto* button = main.findChild<ui::ClickLabel*>(QString::fromLatin1(name));
    if (!button)
        throw std::runtime_error(std::string("no picture button ") + name);
    for (QWidget* widget = button; widget; widget = widget->parentWidget())
        widget->setVisible(true);
    button->raise();
    if (button->size().isEmpty())
        button->resize(40, 20);
    QObject::disconnect(button, &ui::ClickLabel::clicked, nullptr, nullptr);
    QObject::connect(button, &ui::ClickLabel::clicked, [&clicks] { ++clicks; });
    return *button;
}

TEST_F(PictureButtonClicks, ADoubleClickIsOneClickAndTwoSlowClicksAreTwo)
{
    ui::FrmMain& main = makeWindow();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const int doubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    for (const char* name : kButtons) {
        int clicks = 0;
        ui::ClickLabel& button = prepare(main, name, clicks);
        {
            Mouse mouse(button);
            mouse.clickAfter(0);
            mouse.clickAfter(doubleClickTime / 4);
        }
        EXPECT_EQ(clicks, 1) << name << ": double-click";

        clicks = 0;
        {
            Mouse mouse(button);
            mouse.clickAfter(0);
            mouse.clickAfter(doubleClickTime + 50);
            mouse.clickAfter(doubleClickTime + 50);
        }
        EXPECT_EQ(clicks, 3) << name << ": clicks slower than the double-click time";
    }
}

TEST_F(PictureButtonClicks, APressAfterADoubleClickWhoseReleaseWentElsewhereIsAClickAgain)
{
    ui::FrmMain& main = makeWindow();
    int clicks = 0;
    ui::ClickLabel& button = prepare(main, "cmdOK", clicks);
    const QPointF middle = QRectF(button.rect()).center();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, middle, button.mapToGlobal(middle), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    };
    // The second press of a double-click, whose release the label never sees (the pointer grab went
    // to a dialog opened meanwhile).
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace qk::test
