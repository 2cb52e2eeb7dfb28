// The message window: pages of five lines, the page pause, missing files and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakeHost.h"
#include "scratchDir.h"
#include "widgets/widgets.h"

namespace {

// Pixels of the text colour on window line i.
int textPixelsOnLine(int i)
{
    int n = 0;
    for (int y = 352 + 16 * i; y < 368 + 16 * i; ++y)
        for (int x = 31; x < 607; ++x)
            n += FakeHost::visiblePixel(x, y) == 15;
    return n;
}

std::vector<int> litLines()
{
    std::vector<int> lit;
    for (int i = 0; i < 5; ++i)
        if (textPixelsOnLine(i) > 0) lit.push_back(i);
    return lit;
}

std::vector<uint8_t> bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

class MessageWindow : public FakeHostTest {
  protected:
    ScratchDir dir;
    // What the window showed at each key wait, and when the wait began.
    std::vector<std::vector<int>> pages;
    std::vector<uint32_t> pageTimes;

    void SetUp() override
    {
        FakeHostTest::SetUp();
        FakeHost::visible.assign(640 * 480, 0xEE);
        dir.write("say.txt", bytes("000\nwrong\n.\n001\nA1\nA2\nA3\nA4\nA5\nA6\n.\n"
                                   "002\nB1\nB2\nB3\nB4\nB5\n.\n"));
        // Every key wait is answered with a key held for one poll.
        FakeHost::onPoll = [this](int) {
            pages.push_back(litLines());
            pageTimes.push_back(FakeHost::clock);
            FakeHost::script.push_back({KEY_ENTER});
        };
    }
};

} // namespace

TEST_F(MessageWindow, SixLinesPageAfterTheFifthThenWaitAgain)
{
    showMessageThenWait("001");
    using Lit = std::vector<int>;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (Lit{0, 1, 2, 3, 4}));
    EXPECT_EQ(pages[1], (Lit{0}));
    // A second passes before each key is taken.
    EXPECT_GE(pageTimes[0], 1000u);
    EXPECT_GE(pageTimes[1] - pageTimes[0], 1000u);
    EXPECT_TRUE(litLines().empty());               // cleared at the end
    EXPECT_EQ(FakeHost::visiblePixel(30, 342), 0); // the window's black edge
    EXPECT_EQ(FakeHost::visiblePixel(606, 433), 0);
    EXPECT_EQ(FakeHost::visiblePixel(607, 434), 0xEE); // nothing drawn beyond it
    EXPECT_EQ(FakeHost::visiblePixel(29, 341), 0xEE);
}

TEST_F(MessageWindow, ExactlyFiveLinesPauseOnceAndEndEmpty)
{
    showMessage("002");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), 5u);
    EXPECT_TRUE(litLines().empty());
}

TEST_F(MessageWindow, UnknownIdOrMissingFileLeavesAnEmptyWindow)
{
    for (const char* id : {"999", "001"}) {
        if (std::string(id) == "001") std::filesystem::remove(dir.file("say.txt"));
        FakeHost::visible.assign(640 * 480, 0xEE);
        showMessage(id);
        EXPECT_TRUE(pages.empty()) << id;
        EXPECT_TRUE(litLines().empty()) << id;
        EXPECT_EQ(FakeHost::visiblePixel(300, 400), 0) << id; // cleared
    }
}

TEST_F(MessageWindow, F10DuringAPageWaitStopsPaging)
{
    FakeHost::onPoll = [](int) { FakeHost::script.push_back({KEY_F10}); };
    showMessageThenWait("001");
    EXPECT_TRUE(gameQuitting());
    // The first page stays: the sixth line was never drawn.
    EXPECT_GT(textPixelsOnLine(4), 0);
    EXPECT_EQ(FakeHost::polls, 1);
}
