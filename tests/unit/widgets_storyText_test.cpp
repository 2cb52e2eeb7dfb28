// Story pages: centred lines 20 pixels apart with their dark copy, 200 ms a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakeHost.h"
#include "scratchDir.h"
#include "widgets/widgets.h"

namespace {

std::vector<uint8_t> bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

class StoryText : public FakeHostTest {
  protected:
    ScratchDir dir;
    void SetUp() override
    {
        FakeHostTest::SetUp();
        FakeHost::visible.assign(640 * 480, 0xEE);
    }
};

} // namespace

TEST_F(StoryText, CentresEachLineWithItsShadow)
{
    dir.write("demo.txt", bytes("happy1\nabcdefghij\n\nxy\n.\nnot\n"));
    uint32_t start = FakeHost::clock;
    showDemoText("open");
    EXPECT_LT(FakeHost::clock - start, 50u); // an unknown key draws nothing and takes no time
    EXPECT_EQ(std::count(FakeHost::visible.begin(), FakeHost::visible.end(), 0xEE), 640 * 480);

    start = FakeHost::clock;
    showDemoText("happy1");
    uint32_t took = FakeHost::clock - start;
    EXPECT_GE(took, 600u);
    EXPECT_LT(took, 700u);
    std::vector<uint8_t> shown = FakeHost::visible;

    // The same lines drawn by hand where they belong.
    FakeHost::visible.assign(640 * 480, 0xEE);
    drawText(VISIBLE, 280, 40, "abcdefghij", 0);
    drawText(VISIBLE, 279, 39, "abcdefghij", 10);
    drawText(VISIBLE, 312, 80, "xy", 0);
    drawText(VISIBLE, 311, 79, "xy", 10);
    EXPECT_TRUE(shown == FakeHost::visible);
}

TEST_F(StoryText, MissingFileDrawsNothing)
{
    showDemoText("open");
    EXPECT_EQ(std::count(FakeHost::visible.begin(), FakeHost::visible.end(), 0xEE), 640 * 480);
}
