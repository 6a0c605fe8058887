/*
 * Checks the lock-out window: first its fixed look and its start at ten, then a countdown driven
 * by calling the timer slot by hand. Each tick lowers the number in lblSecond. The tick that would
 * go below one hides the window and stops the timer. Until that tick, neither reject() nor a close
 * event hides the window.
 */
#include "ui/main/FrmErrTooMany.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace qk::ui {
namespace {

TEST(FrmErrTooMany, LoadsAsAModalYellowStripCountingFromTen)
{
    FrmErrTooMany window;
    EXPECT_EQ(window.size(), QSize(378, 40));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(window.windowTitle().trimmed().isEmpty());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_EQ(window.font().pointSizeF(), 18.0);
    EXPECT_EQ(window.lblSecond()->text(), QStringLiteral("10"));
    EXPECT_TRUE(window.Timer1()->isActive());
    EXPECT_EQ(window.Timer1()->interval(), 1000);

    QStringList line;
    for (const char* name : {"Label1", "lblSecond", "Label2"})
        line.append(window.findChild<QLabel*>(QString::fromLatin1(name))->text());
    EXPECT_EQ(line.join(QString()), QStringLiteral("輸入錯誤太多次，系統鎖定10秒"));
}

TEST(FrmErrTooMany, CountsDownToOneThenClosesAndCannotBeClosedBefore)
{
    FrmErrTooMany window;
    // Starting at 3 keeps the trace short: the ticks show 2, then 1, and the third tick closes the
    // window.
    window.lblSecond()->setText(QStringLiteral("3"));
    window.show();

    window.reject();
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_TRUE(window.isVisible());

    window.Timer1_Timer();
    EXPECT_EQ(window.lblSecond()->text(), QStringLiteral("2"));
    window.Timer1_Timer();
    EXPECT_EQ(window.lblSecond()->text(), QStringLiteral("1"));
    EXPECT_TRUE(window.isVisible());
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Timer1()->isActive());
}

TEST(FrmErrTooMany, NonNumericSecondsCloseAtTheFirstTick)
{
    FrmErrTooMany window;
    // Text that holds no number is handled like the last second, so the first tick already closes
    // the window.
    window.lblSecond()->setText(QStringLiteral("lblSecond"));
    window.show();
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace qk::ui
