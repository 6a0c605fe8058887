#include "PlaybackFixture.h"

#include "ui/playback/FrmWater.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace qk;
using namespace qk::test;

namespace {

using WatermarkTest = PlaybackFixture;

TEST_F(WatermarkTest, LoadsTranslucentTopmostCentredAndCaptionedFromTheStudent)
{
    state.stuName.clear();
    ui::FrmWater& water = forms.water();
    EXPECT_FALSE(water.isVisible());
    EXPECT_EQ(water.caption(), QStringLiteral("123456,"));
    EXPECT_NEAR(water.windowOpacity(), 50.0 / 255.0, 0.01);
    EXPECT_TRUE(water.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(water.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(water.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(water.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(water.windowFlags().testFlag(Qt::WindowTransparentForInput));
    const QPoint offCentre = water.geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(water.palette().color(QPalette::Window), QColor(23, 114, 14));
    const QLabel* label = water.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(0, 0));
    EXPECT_EQ(label->font().family(), QStringLiteral(u"標楷體"));
    EXPECT_EQ(label->font().pointSize(), 48);
    EXPECT_TRUE(label->font().bold());

    forms.unloadWater();
    EXPECT_EQ(effects.topmostCalls, (QList<bool>{true, false}));
}

TEST_F(WatermarkTest, StaysOpaqueWhereTheWindowSystemCannotBlend)
{
    effects.translucent = false;
    EXPECT_DOUBLE_EQ(forms.water().windowOpacity(), 1.0);
}

TEST_F(WatermarkTest, WidthFollowsTheCaptionAndHeightStays)
{
    ui::FrmWater& water = forms.water();
    const int shortWidth = water.width();
    water.setCaption(QStringLiteral(u"123456,王小明與他的很長很長的名字"));
    EXPECT_GT(water.width(), shortWidth);
    EXPECT_EQ(water.width(), water.findChild<QLabel*>(QStringLiteral("Label1"))->width());
    EXPECT_EQ(water.height(), 70);
}

TEST_F(WatermarkTest, ALoadAfterLogoutIsCaptionedWithAComma)
{
    forms.water();
    forms.unloadWater();
    state.stuSN.clear();
    state.stuName.clear();
    EXPECT_EQ(forms.water().caption(), QStringLiteral(","));
}

} // namespace
