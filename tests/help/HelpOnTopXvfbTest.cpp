#include "app/AppContext.h"
#include "support/TestServices.h"
#include "ui/help/FrmHelpFlash.h"
#include "ui/help/FrmHelpWMP.h"

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

// Client windows from bottom to top, as the window manager stacks them.
QList<quint64> stackingOrder()
{
    QProcess xprop;
    xprop.start(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s});
    xprop.waitForFinished(5000);
    QList<quint64> ids;
    static const QRegularExpression hex(u"0x[0-9a-fA-F]+"_s);
    for (const QRegularExpressionMatch& match : hex.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput())))
        ids.append(match.captured(0).toULongLong(nullptr, 16));
    return ids;
}

bool isAbove(const QWidget& upper, const QWidget& lower)
{
    const QList<quint64> order = stackingOrder();
    const qsizetype up = order.indexOf(upper.winId());
    const qsizetype low = order.indexOf(lower.winId());
    return up >= 0 && low >= 0 && up > low;
}

// A trouble-shooting window stays above the maximised main window, even after the student clicks
// back into the main window.
TEST(HelpWindowsOnTop, StayAboveTheActivatedMaximisedMainWindow)
{
    qk::test::TestServices doubles;
    qk::AppState state;
    qk::Deployment deployment;
    qk::AppContext context{state, deployment, doubles.services};
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] { return std::make_unique<qk::ui::FrmHelpWMP>(); },
        [&] { return std::make_unique<qk::ui::FrmHelpFlash>(context); },
    };
    for (const auto& make : makers) {
        QWidget mainWindow;
        mainWindow.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
        const std::unique_ptr<QDialog> help = make();
        SCOPED_TRACE(help->objectName().toStdString());
        help->show();
        // An ordinary window opened after the help window: raising the main window must bury it,
        // which tells when the window manager has done the restacking.
        QWidget ordinary;
        ordinary.resize(200, 100);
        ordinary.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ordinary));

        mainWindow.raise();
        mainWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        ASSERT_TRUE(QTest::qWaitFor([&] { return isAbove(mainWindow, ordinary); }, 5000));

        EXPECT_TRUE(isAbove(*help, mainWindow));
    }
}

} // namespace
