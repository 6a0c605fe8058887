// On a 1366 x 768 screen under a real window manager: the un-maximised main window stays within
// reach, and the lock-out window's title bar offers no way to close, minimise or maximise it.
#include "MainWindowFixture.h"

#include "ui/main/FrmErrTooMany.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest/QTest>

namespace qk::test {
namespace {

QString allowedActions(WId window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    xprop.waitForFinished(5000);
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

// Client windows from bottom to top, as the window manager stacks them.
QList<quint64> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    QList<quint64> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& match : hex.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())))
        ids.append(match.captured(0).toULongLong(nullptr, 16));
    return ids;
}

using SmallScreenTest = MainWindowFixture;

TEST_F(SmallScreenTest, RestoredWindowFitsTheFreeArea)
{
    const QRect freeArea = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(freeArea.width(), 1380) << "needs a screen narrower than the design";

    ui::FrmMain& main = makeWindow();
    main.Form_Load(sampleEdition());
    main.setGeometry(freeArea);
    main.showMaximized();
    // The window manager answers asynchronously; these waits are on it, not on a clock of ours.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry().size() == freeArea.size(); }, 5000));

    main.showNormal();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return main.windowState() == Qt::WindowNoState && freeArea.contains(main.frameGeometry()); }, 5000))
        << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width() << " x "
        << main.frameGeometry().height();
    // As large as the free area allows: a frame's width short at most.
    EXPECT_GE(main.frameGeometry().width(), freeArea.width() - 2);
    EXPECT_LE(main.height(), 753);
}

TEST(LockOutWindowXvfb, TitleBarOffersNoCloseMinimiseOrMaximise)
{
    ui::FrmErrTooMany window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QString actions;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            actions = allowedActions(window.winId());
            return actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE"));
        },
        5000))
        << actions.toStdString();
    for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(actions.contains(QLatin1String(action))) << action << " in " << actions.toStdString();
    EXPECT_TRUE(window.isVisible());
    // Its own empty title bar above the design's client area.
    const auto* bar = window.findChild<QWidget*>(QStringLiteral("titleBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("clientArea"))->geometry(), QRect(0, bar->height(), 378, 40));
}

// Opened without a parent as the login opens it, it stays above the maximised main window when
// that window is raised again.
TEST(LockOutWindowXvfb, StaysAboveTheRaisedMainWindow)
{
    QWidget mainWindow;
    mainWindow.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    ui::FrmErrTooMany lockOut;
    lockOut.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lockOut));
    mainWindow.raise();
    // An ordinary window raised after it tells when the window manager has restacked.
    QWidget ordinary;
    ordinary.resize(200, 100);
    ordinary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ordinary));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stackingOrder().contains(ordinary.winId()); }, 5000));
    const QList<quint64> order = stackingOrder();
    EXPECT_GT(order.indexOf(lockOut.winId()), order.indexOf(mainWindow.winId()));
}

} // namespace
} // namespace qk::test
