// Delays on the millisecond clock and the fixed random sequence.
#include <gtest/gtest.h>

#include "fakeHost.h"

using TimingTest = FakeHostTest;

TEST_F(TimingTest, DelayWaitsTheFullTimeAcrossTheClockWrap)
{
    FakeHost::clock = 500;
    delay(0);
    EXPECT_EQ(FakeHost::clock, 502u); // two clock reads, nothing more

    FakeHost::clock = 0xFFFFFFF0u;
    delay(100);
    EXPECT_EQ(FakeHost::clock, 0xFFFFFFF0u + 101u); // start read + reads until 100 passed
}

TEST(Random, SequenceStartsTheSameInEveryRun)
{
    resetRandom();
    EXPECT_EQ(nextRandom(), 41);
    EXPECT_EQ(nextRandom(), 18467);
    EXPECT_EQ(nextRandom(), 6334);
    resetRandom();
    EXPECT_EQ(randomBelow(5), 1);
    EXPECT_EQ(randomBelow(5), 2);
    EXPECT_EQ(randomBelow(5), 4);
    EXPECT_EQ(randomBelow(0), 0); // no range: stays in bounds, no division by zero
    resetRandom();
}
