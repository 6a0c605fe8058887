// The watermark over a maximised window under a real X server with a window manager and a
// compositing manager.
#include "platform/ui/WindowEffects.h"
#include "ui/playback/FrmWater.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace qk;

namespace {

QColor screenColour(const QPoint& at)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(WatermarkXvfbTest, TranslucentAndAboveAMaximisedWindow)
{
    platform::SystemWindowEffects effects;
    // The compositing manager starts alongside this program; give it time to claim the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return effects.translucencySupported(); }, 10000))
        << "no compositing manager found";

    QWidget player(nullptr, Qt::Window | Qt::CustomizeWindowHint);
    player.setAutoFillBackground(true);
    QPalette blue = player.palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    player.setPalette(blue);
    player.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&player));

    ui::FrmWater water(effects, QStringLiteral(u"123456,王小明"));
    water.show();
    water.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&water));

    // The bottom-left corner carries background, not text.
    const QPoint probe = water.geometry().bottomLeft() + QPoint(2, -2);
    const double a = ui::FrmWater::alpha / 255.0;
    const QColor blended(qRound(23 * a), qRound(114 * a + 0 * (1 - a)), qRound(14 * a + 255 * (1 - a)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return near(screenColour(probe), blended, 12); }, 10000))
        << screenColour(probe).name().toStdString() << " expected about " << blended.name().toStdString();

    // Activating the maximised window must not bring it above the watermark.
    player.raise();
    player.activateWindow();
    QTest::qWait(500);
    EXPECT_TRUE(near(screenColour(probe), blended, 12)) << screenColour(probe).name().toStdString();
}

} // namespace
