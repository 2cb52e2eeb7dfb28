// The window's keyboard snapshot: presses shorter than a poll are not lost,
// Alt+Enter never reaches the game, and letting the window go lets keys go.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/sdlBackend.h"

namespace {

// SDL scancodes (USB usage numbers) of the keys used here.
constexpr int SC_A = 4, SC_RETURN = 40, SC_KP_ENTER = 88, SC_UP = 82, SC_LALT = 226;

// The codes down at one poll, as "28,200".
std::string poll()
{
    uint8_t keys[256];
    sdlPollKeys(keys);
    std::string down;
    for (int code = 0; code < 256; ++code)
        if (keys[code]) down += (down.empty() ? "" : ",") + std::to_string(code);
    return down;
}

class SdlKeyboard : public ::testing::Test {
  protected:
    void SetUp() override
    {
        sdlReleaseAllKeys();
        poll(); // forgets presses left over from an earlier test
    }
};

} // namespace

TEST_F(SdlKeyboard, APressBetweenTwoPollsIsSeenByTheNext)
{
    sdlKeyEvent(SC_A, true, false, false);
    sdlKeyEvent(SC_A, false, false, false);
    EXPECT_EQ(poll(), "30");
    EXPECT_EQ(poll(), "");
}

TEST_F(SdlKeyboard, AHeldKeyStaysDownThroughRepeatsUntilLetGo)
{
    sdlKeyEvent(SC_UP, true, false, false);
    EXPECT_EQ(poll(), "200");
    sdlKeyEvent(SC_UP, true, true, false);
    EXPECT_EQ(poll(), "200");
    sdlKeyEvent(SC_UP, false, false, false);
    EXPECT_EQ(poll(), "");
    sdlKeyEvent(999, true, false, false); // a key the game has no code for
    EXPECT_EQ(poll(), "");
}

TEST_F(SdlKeyboard, AltEnterIsTakenByTheWindow)
{
    for (int enter : {SC_RETURN, SC_KP_ENTER}) {
        sdlKeyEvent(SC_LALT, true, false, false);
        sdlKeyEvent(enter, true, false, true);
        EXPECT_EQ(poll(), "56");
        sdlKeyEvent(enter, true, true, true); // auto-repeat of the same press
        sdlKeyEvent(SC_LALT, false, false, false);
        EXPECT_EQ(poll(), "");
        sdlKeyEvent(enter, false, false, false);
        EXPECT_EQ(poll(), "");
    }
    sdlKeyEvent(SC_RETURN, true, false, false);
    EXPECT_EQ(poll(), "28");
    sdlKeyEvent(SC_RETURN, false, false, false);
}

TEST_F(SdlKeyboard, LosingTheWindowLetsHeldKeysGo)
{
    sdlKeyEvent(SC_UP, true, false, false);
    sdlKeyEvent(SC_A, true, false, false);
    EXPECT_EQ(poll(), "30,200");
    sdlReleaseAllKeys();
    EXPECT_EQ(poll(), "");
}

TEST_F(SdlKeyboard, ControllerButtonsAndStickActAsKeys)
{
    // SDL's button and axis numbers: A 0, B 1, d-pad up 11; left stick x 0, y 1.
    sdlPadButton(0, true);
    sdlPadButton(0, false);
    EXPECT_EQ(poll(), "28"); // a tap between polls is not lost
    sdlPadButton(11, true);
    sdlKeyEvent(SC_UP, true, false, false);
    sdlKeyEvent(SC_UP, false, false, false);
    poll();
    EXPECT_EQ(poll(), "200"); // the d-pad still holds Up after the key let go
    sdlPadButton(11, false);
    EXPECT_EQ(poll(), "");

    struct Step {
        int axis, value;
        const char* keys;
    } steps[] = {
        {0, 10000, ""}, {0, 20000, "205"},  {0, 9000, "205"},  {0, 7000, ""}, {0, -30000, "203"},
        {0, 0, ""},     {1, -17000, "200"}, {1, 32767, "208"}, {1, 100, ""},
    };
    for (const Step& s : steps) {
        sdlPadAxis(s.axis, s.value);
        EXPECT_EQ(poll(), s.keys) << s.axis << " " << s.value;
    }
}
