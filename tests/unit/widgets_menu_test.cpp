// The selection menu: box geometry, cursor movement, Enter and Esc, held keys, quitting.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "fakeHost.h"
#include "widgets/widgets.h"

namespace {

constexpr int X = 280, Y = 100;

// The keys down at each coming poll, one set per poll.
void keys(std::initializer_list<std::set<int>> polls)
{
    // Appends to the script, so polls left over from an earlier run would come first unless the
    // caller clears them.
    for (const auto& down : polls)
        FakeHost::script.push_back(down);
}

// A row is 16 pixels high, so row 1 covers y 116 to 131. Counting one colour there tells whether
// the row is drawn as normal or as chosen.
int colourPixelsOnRow(int row, int colour)
{
    int n = 0;
    for (int y = Y + 16 * row; y < Y + 16 * row + 16; ++y)
        for (int x = X; x < X + 8 * 49; ++x)
            n += FakeHost::visiblePixel(x, y) == colour;
    return n;
}

// Blanks the row texts, so that no earlier row widens a box, and fills the screen with 0xEE, a
// value that marks pixels the menu never touched.
class Menu : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        std::memset(MenuTextBuffer, 0, sizeof MenuTextBuffer);
        FakeHost::visible.assign(640 * 480, 0xEE);
        // A menu that never sees Enter or Esc must not hang the test run.
        FakeHost::onPoll = [](int n) {
            if (n > 5000) FakeHost::quit = true;
        };
    }
    int run(int count, std::initializer_list<std::set<int>> polls)
    {
        keys(polls);
        // 15 is the colour of a normal row and 4 that of the row under the cursor.
        return selectFromMenu(X, Y, count, 15, 4);
    }
};

} // namespace

TEST_F(Menu, CursorMovesWrapsAndChooses)
{
    struct Case {
        const char* what;
        int count;
        std::initializer_list<std::set<int>> polls;
        int result;
    };
    // An empty set is a poll with no key down, that is, a release. Down, release, down moves two
    // rows, while down in three polls running is one held key and moves one. In the Shift case the
    // arrow is let go before Shift, so the cursor never leaves row 0.
    const Case cases[] = {
        {"Enter on the first row", 3, {{KEY_ENTER}}, 0},
        {"down twice", 3, {{KEY_DOWN}, {}, {KEY_DOWN}, {}, {KEY_ENTER}}, 2},
        {"up from the top wraps to the last row", 4, {{KEY_UP}, {}, {KEY_ENTER}}, 3},
        {"down from the last row wraps to the top",
         2,
         {{KEY_DOWN}, {}, {KEY_DOWN}, {}, {KEY_ENTER}},
         0},
        {"a one-row menu stays on row 0", 1, {{KEY_DOWN}, {}, {KEY_UP}, {}, {KEY_ENTER}}, 0},
        {"other keys are ignored", 3, {{KEY_DOWN}, {}, {30}, {KEY_RIGHT}, {KEY_ENTER}}, 1},
        {"a held key moves one row only", 3, {{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}}, 1},
        {"Esc backs out", 3, {{KEY_DOWN}, {}, {KEY_ESC}}, -1},
        {"Esc wins over Enter in the same poll", 3, {{KEY_ENTER, KEY_ESC}}, -1},
        {"held Shift hides the arrows",
         3,
         {{KEY_LSHIFT, KEY_DOWN}, {KEY_LSHIFT}, {}, {KEY_ENTER}},
         0},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so what a case leaves behind, such as polls the
        // menu did not take, is cleared here.
        FakeHost::script.clear();
        std::memset(previousKeys, 0, sizeof previousKeys); // every case starts with no key down
        for (int row = 0; row < c.count; ++row)
            setMenuRow(row, "item");
        EXPECT_EQ(run(c.count, c.polls), c.result) << c.what;
    }
}

TEST_F(Menu, BoxFollowsTheLongestRow)
{
    struct Case {
        std::vector<std::string> rows;
        int width; // text width in pixels
    };
    const std::string syllables(24, '\xB0'); // 12 double-byte syllables
    // A byte is 8 pixels wide: "abcdef" gives 48 and the 24 bytes of syllables give 192. The
    // longest row stands in the middle, so measuring only the first or last one would fail.
    const Case cases[] = {
        {{"", "", ""}, 0},
        {{"ab", "abcdef", "abc"}, 48},
        {{syllables}, 192},
    };
    for (const Case& c : cases) {
        FakeHost::visible.assign(640 * 480, 0xEE);
        std::memset(previousKeys, 0, sizeof previousKeys);
        std::memset(MenuTextBuffer, 0, sizeof MenuTextBuffer);
        for (size_t row = 0; row < c.rows.size(); ++row)
            setMenuRow(int(row), c.rows[row].c_str());
        int count = int(c.rows.size());
        // Esc ends the menu at once, and the box is still on the screen to be measured.
        run(count, {{KEY_ESC}});
        // The box reaches 10 pixels beyond the text on each side. Right and bottom are exclusive:
        // at width 48 `right` is 338 and the last column drawn is 337.
        int left = X - 10, top = Y - 10, right = X + c.width + 10, bottom = Y + 16 * count + 10;
        EXPECT_EQ(FakeHost::visiblePixel(left, top), 0) << c.width; // black edge
        EXPECT_EQ(FakeHost::visiblePixel(left + 1, top + 1), 1) << c.width;
        EXPECT_EQ(FakeHost::visiblePixel(right - 2, bottom - 2), 1) << c.width;
        EXPECT_EQ(FakeHost::visiblePixel(right - 1, bottom - 1), 0) << c.width;
        EXPECT_EQ(FakeHost::visiblePixel(right, top + 5), 0xEE) << c.width;
        EXPECT_EQ(FakeHost::visiblePixel(left + 5, bottom), 0xEE) << c.width;
    }
}

TEST_F(Menu, RowsDrawnAndChosenRowLeftInTheNormalColour)
{
    setMenuRow(0, "first");
    setMenuRow(1, "second");
    // The menu opens with the cursor on row 0 in the highlight colour.
    int firstRowLit = 0, secondRowLit = -1;
    // The highlight has to be looked at while the menu is open, at its first poll. The starting
    // values 0 and -1 make both checks fail if this hook never ran.
    FakeHost::onPoll = [&](int n) {
        if (n == 0) firstRowLit = colourPixelsOnRow(0, 4), secondRowLit = colourPixelsOnRow(1, 4);
    };
    EXPECT_EQ(run(2, {{KEY_DOWN}, {}, {}, {}, {KEY_ENTER}}), 1);
    EXPECT_GT(firstRowLit, 0);
    EXPECT_EQ(secondRowLit, 0);
    // After the choice both rows are in colour 15 and no pixel of the highlight is left, not even
    // on the chosen row 1.
    EXPECT_GT(colourPixelsOnRow(0, 15), 0);
    EXPECT_GT(colourPixelsOnRow(1, 15), 0);
    EXPECT_EQ(colourPixelsOnRow(1, 4), 0);
    EXPECT_EQ(colourPixelsOnRow(0, 4), 0);
}

TEST_F(Menu, QuitLeavesWithNoChoice)
{
    setMenuRow(0, "a");
    // F10 at the second poll ends the menu with the same -1 as Esc; gameQuitting() tells the two
    // apart.
    EXPECT_EQ(run(1, {{KEY_DOWN}, {KEY_F10}}), -1);
    EXPECT_TRUE(gameQuitting());
    // The quit state lasts, so a menu opened later returns without needing a key.
    EXPECT_EQ(selectFromMenu(X, Y, 1, 15, 4), -1); // and at once afterwards
}

TEST(MenuRows, LongTextsAreCutWithoutSplittingASyllable)
{
    std::string text(60, 'a');
    setMenuRow(3, text.c_str());
    EXPECT_EQ(std::strlen(MenuTextBuffer[3]), 49u);
    // The single 'a' takes byte 0 and 24 whole pairs take bytes 1 to 48, so all 49 bytes can be
    // used.
    std::string hangul = "a" + std::string(60, '\xB0'); // a pair would end at byte 50
    setMenuRow(3, hangul.c_str());
    EXPECT_EQ(std::strlen(MenuTextBuffer[3]), 49u);
    // Without the leading 'a' the 49th byte would be the first half of a pair, so the cut falls
    // back to 48.
    hangul = std::string(60, '\xB0');
    setMenuRow(3, hangul.c_str());
    EXPECT_EQ(std::strlen(MenuTextBuffer[3]), 48u);
    setMenuRow(4, "a" + hangul); // the same cut for a std::string (hero names, item names)
    EXPECT_EQ(std::strlen(MenuTextBuffer[4]), 49u);
    // Row numbers outside the buffer are dropped without a write.
    setMenuRow(20, "ignored");
    setMenuRow(-1, "ignored");
}
