/*
 * Checks that StdRandomSource::next stays within [0, 1) yet reaches both ends, that one seed
 * repeats its sequence, and that reseeding after the fake clock moves gives a different first
 * value.
 */
#include "platform/StdRandomSource.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

TEST(StdRandomSource, StaysInTheHalfOpenUnitRangeAndReseedingChangesTheSequence)
{
    qk::test::FakeClock clock;
    qk::platform::StdRandomSource random(clock);
    double low = 1.0, high = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const double value = random.next();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // With 100000 draws, a generator that missed either end of the range by more than 0.001 fails
    // here.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);

    random.seed(42);
    const double first = random.next();
    random.seed(42);
    EXPECT_EQ(random.next(), first);
    clock.advance(1.5);
    random.reseedFromClock();
    EXPECT_NE(random.next(), first);
}
