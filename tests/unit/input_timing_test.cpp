// Delays on the millisecond clock and the fixed random sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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

// A key pressed and let go while nothing polls is reported by the next poll
// only between the polls of a running loop; a pause, a fade or a screen's
// drawing between two waits does not carry it into the next read.
TEST_F(TimingTest, ATapIsKeptBetweenALoopsPollsButNotAcrossAWait)
{
    uint8_t grey[768];
    std::memset(grey, 100, sizeof grey);
    display->createPalette(grey);
    const struct {
        const char* what;
        std::function<void()> between;
        bool carried;
    } cases[] = {
        {"a message's pause", [] { delay(1000); }, false},
        {"the shortest delay", [] { delay(0); }, false},
        {"a fade out", [] { display->fadeOut(); }, false},
        {"a fade in", [] { display->fadeIn(); }, false},
        {"a spell's flash",
         [] {
             display->fadeToWhite();
             display->fadeFromWhite();
         },
         false},
        {"a menu's blink", [] { loopDelay(20); }, true},
        {"the field's refresh", [] { host.present(); }, true},
        {"nothing", [] {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost::taps = {KEY_ENTER};
        c.between();
        EXPECT_EQ(readKey(), c.carried ? KEY_ENTER : -1);
        EXPECT_EQ(readKey(), -1);
    }
    // A key still held after the pause is down, not forgotten.
    FakeHost::held = {KEY_SPACE};
    delay(100);
    EXPECT_EQ(readKey(), KEY_SPACE);
}
