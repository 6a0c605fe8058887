#include "app/WaitSeconds.h"
#include "platform/SteadyClock.h"
#include "platform/WaitOffThread.h"
#include "support/FakeClock.h"

#include <QTimer>

#include <gtest/gtest.h>

TEST(WaitSeconds, ReturnsOnlyOnceStrictlyMoreThanTheTimeHasPassed)
{
    qk::test::FakeClock clock;
    clock.setAutoStep(0.25);
    const double start = clock.now();
    qk::WaitSeconds(clock, 1.0f);
    // Readings at +0.25 ... +1.0 keep waiting (1.0 is not more than 1.0); +1.25 ends it.
    EXPECT_EQ(clock.reads(), 6);
    EXPECT_DOUBLE_EQ(clock.now() - start, 1.5);
}

TEST(WaitSeconds, PassesInTheOneOffThreadWait)
{
    qk::test::FakeClock clock;
    clock.setAutoStep(0.01);
    bool inTheWait = false;
    QObject context;
    // A queued call is delivered inside the wait, which marks itself as the one in progress.
    QTimer::singleShot(0, &context, [&inTheWait] { inTheWait = qk::WaitInProgress(); });
    qk::WaitSeconds(clock, 0.1f);
    EXPECT_TRUE(inTheWait);
    EXPECT_FALSE(qk::WaitInProgress());
}

TEST(WaitSeconds, AShortWaitOnTheRealClockLastsAtLeastItsTime)
{
    qk::platform::SteadyClock clock;
    const double start = clock.monotonicSeconds();
    qk::WaitSeconds(clock, 0.03f);
    EXPECT_GT(clock.monotonicSeconds() - start, 0.03);
}
