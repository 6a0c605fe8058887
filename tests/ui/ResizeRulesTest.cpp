#include "MainWindowFixture.h"

#include "ui/widgets/Twips.h"

#include <QLabel>
#include <QTest>

namespace qk::test {
namespace {

// Expected places in pixels, worked out by hand from the rules in twips (W, H = outer size × 15).
// 登出 and 回上一頁 then end 8 pixels short of the right edge, which the rules put them past.
struct ResizeCase {
    QSize outer;
    QPoint picStatus;
    int picStatusWidth;
    int picture2Left;
    QPoint lblMain, lblLogOut, lblPrevious, picLogin, picClass, picDisk;
    QSize picPlayer;
};

const ResizeCase kCases[] = {
    // A maximised full-HD window.
    {{1920, 1080},
     {0, 1014},
     1920,
     1815,
     {1709, 540},
     {1661, 670},
     {1647, 799},
     {792, 388},
     {438, 311},
     {656, 311},
     {1742, 1013}},
    // A maximised laptop window at 100 %: 0.12 of its height is less than 登出's 92 pixels, so
    // 回上一頁 goes just below 登出 (at 543, not 539) instead of over its lower part.
    {{1366, 728},
     {0, 662},
     1366,
     1261,
     {1155, 364},
     {1107, 451},
     {1093, 543},
     {515, 212},
     {161, 135},
     {379, 135},
     {1188, 661}},
    // Smaller windows show the design smaller (ScaledLayoutTest).
};

class ResizeRulesTest : public MainWindowFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeRulesTest, PlacesEveryWidgetForTheOuterSize)
{
    const ResizeCase& c = GetParam();
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(QPoint(0, 0), c.outer));

    EXPECT_EQ(main.picStatus().pos(), c.picStatus);
    EXPECT_EQ(main.picStatus().width(), c.picStatusWidth);
    EXPECT_EQ(main.picStatus().Picture2()->x(), c.picture2Left);
    EXPECT_EQ(main.picStatus().picStatus1()->width(), c.picture2Left);
    EXPECT_EQ(main.lblMain()->pos(), c.lblMain);
    EXPECT_EQ(main.lblLogOut()->pos(), c.lblLogOut);
    EXPECT_EQ(main.lblPrevious()->pos(), c.lblPrevious);
    EXPECT_EQ(main.picLogin().pos(), c.picLogin);
    EXPECT_EQ(main.picClass().pos(), c.picClass);
    EXPECT_EQ(main.picDisk().pos(), c.picDisk);
    EXPECT_EQ(main.picPlayer()->geometry(), QRect(QPoint(0, 0), c.picPlayer));
    // Panels keep their sizes; only the strip, the contact box and the player area stretch.
    EXPECT_EQ(main.picLogin().size(), QSize(337, 305));
    EXPECT_EQ(main.picClass().size(), QSize(844, 438));
}

INSTANTIATE_TEST_SUITE_P(OuterSizes, ResizeRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                             return std::to_string(info.param.outer.width()) + "x" +
                                    std::to_string(info.param.outer.height());
                         });

using ResizeStepTest = MainWindowFixture;

TEST_F(ResizeStepTest, ZeroSizeSkipsOnlyTheFailingRulesAndReportsNothing)
{
    ui::FrmMain& main = makeWindow();
    main.resizeStep(QRect(0, 0, 800, 600));
    const QSize playerBefore = main.picPlayer()->size();
    const int contactBefore = main.picStatus().picStatus1()->width();

    main.resizeStep(QRect(0, 0, 0, 0));

    // The player area would get a negative width, the contact box too: both keep their sizes.
    EXPECT_EQ(main.picPlayer()->size(), playerBefore);
    EXPECT_EQ(main.picStatus().picStatus1()->width(), contactBefore);
    // The rules after them still ran, on the design at the scale 800 x 600 gave it (0.67): a
    // minimised window has nothing to fit. (The disk panel is 408 px wide there: -408 / 2.)
    EXPECT_EQ(main.picLogin().pos(), QPoint(-113, -102));
    EXPECT_EQ(main.picDisk().pos(), QPoint(-204, main.picClass().y()));
    EXPECT_TRUE(doubles.boxes.shown().isEmpty());
}

TEST_F(ResizeStepTest, ResizingTheShownWindowRunsTheStepOnItsOuterSize)
{
    ui::FrmMain& main = makeWindow();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.resize(1300, 800);
    QTRY_COMPARE(main.size(), QSize(1300, 800));

    const QRect outer = main.frameGeometry();
    EXPECT_EQ(main.picLogin().x(), ui::tw((outer.width() * 15.0 - 5055) / 2));
    EXPECT_EQ(main.picStatus().width(), outer.width());
    EXPECT_EQ(main.clientArea()->picture().size(), QSize(outer.width(), ui::tw(outer.height() * 15.0 - 700)));
}

} // namespace
} // namespace qk::test
