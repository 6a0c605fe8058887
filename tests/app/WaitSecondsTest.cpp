#include "app/WaitSeconds.h"
#include "platform/SteadyClock.h"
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

TEST(WaitSeconds, LetsPendingEventsRunWhileWaiting)
{
    qk::test::FakeClock clock;
    clock.setAutoStep(0.01);
    int ran = 0;
    QObject context;
    QTimer::singleShot(0, &context, [&ran] { ++ran; });
    qk::WaitSeconds(clock, 0.1f);
    EXPECT_EQ(ran, 1);
}

TEST(WaitSeconds, AShortWaitOnTheRealClockLastsAtLeastItsTime)
{
    qk::platform::SteadyClock clock;
    const double start = clock.monotonicSeconds();
    qk::WaitSeconds(clock, 0.03f);
    EXPECT_GT(clock.monotonicSeconds() - start, 0.03);
}
