// The tick's rhythm, start-up and its failure, and quitting from inside a nested wait.
#include <gtest/gtest.h>

#include "core/gameState.h"
#include "core/text.h"
#include "fakeHost.h"
#include "scratchDir.h"
#include "sequences/sequences.h"

namespace {

class MainLoopTest : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        keyTickCounter = wanderTickCounter = 0;
        titleShown = 1; // the passes after the title
        gameState.eventFlags[30] = 0;
        // Whatever a command or sequence waits for, the run ends after a while.
        FakeHost::onPoll = [](int n) {
            if (n > 5000) FakeHost::quit = true;
        };
        uint8_t rgb[768] = {};
        display->createPalette(rgb);
        FakeHost::paletteSteps.clear();
    }
    void TearDown() override
    {
        gameState.eventFlags[30] = 0;
        FakeHostTest::TearDown();
    }
};

} // namespace

// A pass is one present; a tick may present the quiet pass after it as well.
TEST_F(MainLoopTest, KeysAreReadEverySecondPassAndColoursCycleEveryFifth)
{
    FakeHost::held = {44}; // Z: read, but no field command
    std::vector<int> pollsAfter, stepsAfter;
    int ticks = 0;
    while (FakeHost::presents < 11) {
        int before = FakeHost::presents;
        EXPECT_FALSE(gameTick());
        ++ticks;
        for (int pass = before; pass < FakeHost::presents; ++pass) {
            pollsAfter.push_back(FakeHost::polls);
            stepsAfter.push_back(static_cast<int>(FakeHost::paletteSteps.size()));
        }
    }
    EXPECT_EQ(pollsAfter, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    EXPECT_EQ(stepsAfter, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
    // Passes 3, 7, 9 and 11 read no key and move nobody: each is presented
    // with the pass before it, in the same wait.
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(FakeHost::standingWaits, 4);
}

TEST_F(MainLoopTest, APassThatDrawsAnewIsNotJoinedByTheNext)
{
    // Right turns the hero on pass 2: the view is drawn anew there, so pass 3
    // runs on its own; from pass 6 on quiet passes join the one before again.
    FakeHost::script = {{205}};
    std::vector<int> presentsAfter;
    for (int tick = 0; tick < 8; ++tick) {
        EXPECT_FALSE(gameTick());
        presentsAfter.push_back(FakeHost::presents);
    }
    EXPECT_EQ(presentsAfter, (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 11}));
}

TEST_F(MainLoopTest, TheEndingStartsRightAfterThePassThatFindsItsFlag)
{
    // Pass 2 reads a key and finds the view standing: pass 3 would join its
    // wait, but the flag (set by what pass 2 did) sends it into the ending first.
    EXPECT_FALSE(gameTick());
    FakeHost::held = {44}; // Z: read, but no field command
    FakeHost::onPoll = [](int n) {
        if (n == 0) gameState.eventFlags[30] = 1; // the first poll, on pass 2
        if (n > 5000) FakeHost::quit = true;
    };
    EXPECT_TRUE(gameTick());
    EXPECT_EQ(FakeHost::standingWaits, 0);
}

TEST_F(MainLoopTest, TheEndOfGameFlagEndsThePassAndTheGame)
{
    gameState.eventFlags[30] = 1;
    EXPECT_TRUE(gameTick());
    EXPECT_TRUE(gameQuitting());
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(input, nullptr);
}

TEST_F(MainLoopTest, QuitInsideANestedWaitUnwindsEverythingAtOnce)
{
    // Space opens the field command menu on the second pass; F10 comes while it waits.
    FakeHost::script = {{57}, {}, {200}, {}, {68, 28}};
    EXPECT_FALSE(gameTick());
    EXPECT_TRUE(gameTick());
    EXPECT_EQ(FakeHost::polls, 5);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(input, nullptr);

    // From now on nothing waits and nothing touches a released device.
    uint32_t clock = FakeHost::clock;
    FakeHost::held = {28};
    EXPECT_EQ(readKey(), -1);
    EXPECT_EQ(readKeyPress(), -1);
    EXPECT_EQ(waitKeyPress(), -1);
    waitAnyKey();
    delay(60000);
    EXPECT_EQ(FakeHost::polls, 5);
    EXPECT_LE(FakeHost::clock - clock, 2u);
    EXPECT_TRUE(gameTick());
    cyclePalette();
    drawText(VISIBLE, 0, 0, "A", 1);
    shutdownGame(); // a second shut-down releases nothing twice
}

TEST(StartUp, AFailedDisplayStopsEverythingElseAndLogsItsReason)
{
    ScratchDir dir;
    FakeHost::install();
    clearQuitForTests();
    FakeHost::failure = DISPLAY_NO_MODE;
    EXPECT_FALSE(initGame());
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(landSprites, nullptr);
    EXPECT_TRUE(gameQuitting());
    std::string text = T("해상도 설정 실패");
    EXPECT_EQ(dir.read("error.txt"), std::vector<uint8_t>(text.begin(), text.end()));
    clearQuitForTests();
    FakeHost::uninstall();
}
