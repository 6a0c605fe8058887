#include "ui/main/FrmMainResize.h"

#include <gtest/gtest.h>

namespace qk::test {
namespace {

struct RestoreCase {
    QSize freeArea;
    QMargins frame;
    QSize client;
};

// Design client size 1380 x 753.
const RestoreCase kRestores[] = {
    {{1920, 1040}, {1, 24, 1, 1}, {1380, 753}}, // fits: the design size
    {{1366, 740}, {1, 24, 1, 1}, {1364, 715}},  // both ways too small: the free area less the frame
    {{1366, 1024}, {4, 30, 4, 4}, {1358, 753}}, // only too narrow
    {{1600, 768}, {0, 0, 0, 0}, {1380, 753}},   // exact fit without a frame
    {{1382, 778}, {1, 24, 1, 1}, {1380, 753}},  // exact fit with the frame
};

TEST(RestoredSize, DesignSizeWhereItFitsTheFreeAreaWhereNot)
{
    for (const RestoreCase& c : kRestores) {
        SCOPED_TRACE(testing::Message() << c.freeArea.width() << "x" << c.freeArea.height());
        EXPECT_EQ(ui::restoredClientSize({1380, 753}, c.freeArea, c.frame), c.client);
    }
}

TEST(RestoredSize, FrameMovedInsideTheFreeArea)
{
    const QRect freeArea(0, 0, 1366, 740);
    struct {
        QRect frame;
        QPoint at;
    } const cases[] = {
        {{10, 10, 800, 600}, {10, 10}},     // already inside: stays
        {{600, 300, 800, 600}, {566, 140}}, // sticks out right and below
        {{-50, -20, 800, 600}, {0, 0}},     // title bar above the screen
        {{0, 0, 1366, 740}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::restoredFramePosition(c.frame, freeArea), c.at) << c.frame.x() << "," << c.frame.y();
}

} // namespace
} // namespace qk::test
