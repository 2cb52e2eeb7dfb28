// The window's keyboard snapshot: presses shorter than a poll are not lost,
// Alt+Enter, Tab and F12 never reach the game, and letting the window go lets keys go.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        EXPECT_EQ(poll(), ""); // the Alt of a shortcut may be starting
        sdlKeyEvent(enter, true, false, true);
        EXPECT_EQ(poll(), "");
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

// An Alt that turns out not to start a window shortcut still reaches the
// game: with the key pressed beside it, or on its own once it is let go.
TEST_F(SdlKeyboard, AnAltOfNoShortcutStillReachesTheGame)
{
    constexpr int SC_RALT = 230;
    // With a key beside it the Alt has a poll of its own, and the key the
    // poll after: read together, the Alt (the lower code) would win.
    const struct {
        const char* what;
        int alt;
        bool withA;
        const char *whileHeld, *nextPoll, *afterRelease;
    } cases[] = {
        {"left Alt alone", SC_LALT, false, "", "", "56"},
        {"right Alt alone", SC_RALT, false, "", "", "184"},
        {"left Alt with A", SC_LALT, true, "56", "30,56", ""},
        {"right Alt with A", SC_RALT, true, "184", "30,184", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdlKeyEvent(c.alt, true, false, false);
        sdlKeyEvent(c.alt, true, true, true); // auto-repeat while held
        if (c.withA) sdlKeyEvent(SC_A, true, false, true);
        EXPECT_EQ(poll(), c.whileHeld);
        EXPECT_EQ(poll(), c.nextPoll);
        if (c.withA) sdlKeyEvent(SC_A, false, false, true);
        sdlKeyEvent(c.alt, false, false, false);
        EXPECT_EQ(poll(), c.afterRelease);
        EXPECT_EQ(poll(), "");
    }
    // Alt+Tab leaves the window: the Alt never reaches the game.
    sdlKeyEvent(SC_LALT, true, false, false);
    sdlReleaseAllKeys();
    sdlKeyEvent(SC_LALT, false, false, false);
    EXPECT_EQ(poll(), "");
}

// Alt, then a key tapped before the next poll: both presses reach the game,
// each at a poll of its own (the key's tap is not lost behind the Alt's).
TEST_F(SdlKeyboard, AltThenAnotherKeyLosesNoPress)
{
    constexpr int SC_DOWN = 81, SC_ESCAPE = 41;
    const struct {
        const char* what;
        int key;
        bool altLetGo; // the Alt went up before the first poll, too
        const char *first, *second;
    } cases[] = {
        {"Down tapped, Alt held", SC_DOWN, false, "56", "56,208"},
        {"Down tapped, Alt let go", SC_DOWN, true, "56", "208"},
        {"Esc (below Alt) tapped", SC_ESCAPE, true, "56", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdlKeyEvent(SC_LALT, true, false, false);
        sdlKeyEvent(c.key, true, false, true);
        sdlKeyEvent(c.key, false, false, true);
        if (c.altLetGo) sdlKeyEvent(SC_LALT, false, false, false);
        EXPECT_EQ(poll(), c.first);
        EXPECT_EQ(poll(), c.second);
        sdlKeyEvent(SC_LALT, false, false, false);
        poll();
        EXPECT_EQ(poll(), "");
    }
    // A second key behind the same Alt waits with the first.
    sdlKeyEvent(SC_LALT, true, false, false);
    sdlKeyEvent(SC_DOWN, true, false, true);
    sdlKeyEvent(SC_A, true, false, true);
    EXPECT_EQ(poll(), "56");
    EXPECT_EQ(poll(), "30,56,208");
    for (int key : {SC_DOWN, SC_A, SC_LALT})
        sdlKeyEvent(key, false, false, false);
    EXPECT_EQ(poll(), "");
}

// F10 is never forgotten: tapped while nothing polled (a delay, a fade), it
// is still seen by the next poll, once, as other taps are not.
TEST_F(SdlKeyboard, AnF10TapOutlivesTheWaitsThatForgetTaps)
{
    constexpr int SC_F10 = 67;
    sdlKeyEvent(SC_F10, true, false, false);
    sdlKeyEvent(SC_F10, false, false, false);
    sdlKeyEvent(SC_A, true, false, false);
    sdlKeyEvent(SC_A, false, false, false);
    sdlForgetKeyTaps();
    sdlForgetKeyTaps();
    EXPECT_EQ(poll(), "68");
    EXPECT_EQ(poll(), "");
}

// The waits forget a tap made while nothing polled; a key still held stays.
TEST_F(SdlKeyboard, AForgottenTapIsGoneButAHeldKeyStays)
{
    sdlKeyEvent(SC_A, true, false, false);
    sdlKeyEvent(SC_A, false, false, false);
    sdlKeyEvent(SC_UP, true, false, false);
    sdlPadButton(0, true);
    sdlPadButton(0, false);
    sdlForgetKeyTaps();
    EXPECT_EQ(poll(), "200");
    sdlKeyEvent(SC_UP, false, false, false);
    EXPECT_EQ(poll(), "");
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

TEST_F(SdlKeyboard, ShouldersAndTheRightStickReachTheFieldCommandsAndDiagonals)
{
    // Left shoulder 9, right shoulder 10; right stick x 2, y 3.
    sdlPadButton(9, true);
    EXPECT_EQ(poll(), "60");
    sdlPadButton(9, false);
    sdlPadButton(10, true);
    sdlPadButton(10, false);
    EXPECT_EQ(poll(), "66");
    struct Step {
        int x, y;
        const char* keys;
    } corners[] = {{-30000, -30000, "199"}, {30000, -30000, "201"}, {-30000, 30000, "207"},
                   {30000, 30000, "209"},   {30000, 0, ""},         {0, 0, ""}};
    for (const Step& c : corners) {
        sdlPadAxis(2, c.x);
        sdlPadAxis(3, c.y);
        poll(); // a corner passed on the way is latched for one poll
        EXPECT_EQ(poll(), c.keys) << c.x << " " << c.y;
    }
}

TEST_F(SdlKeyboard, TabAndF12NeverReachTheGame)
{
    constexpr int SC_TAB = 43, SC_F12 = 69;
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("ravmel-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlatformOptions options;
    options.headless = true;
    options.screenshotDir = dir.string();
    std::string error;
    ASSERT_TRUE(platformInit(options, error)) << error;

    sdlKeyEvent(SC_TAB, true, false, false);
    EXPECT_TRUE(sdlTurbo());
    sdlKeyEvent(SC_F12, true, false, false);
    sdlKeyEvent(SC_F12, true, true, false); // the key's auto-repeat takes no second picture
    sdlKeyEvent(SC_F12, false, false, false);
    EXPECT_EQ(poll(), "");
    sdlKeyEvent(SC_TAB, false, false, false);
    EXPECT_FALSE(sdlTurbo());
    EXPECT_EQ(poll(), "");

    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    std::ifstream png(shots[0], std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic, 8), "\x89PNG\r\n\x1a\n");
    platformShutdown();
    std::filesystem::remove_all(dir);
}

TEST_F(SdlKeyboard, TurboSkipsThreeRefreshesOfFourAndRunsTheClockFourTimesFaster)
{
    int skipped = 0;
    for (int i = 0; i < 8; ++i)
        skipped += sdlSkipRefresh();
    EXPECT_EQ(skipped, 0);
    sdlSetTurbo(true);
    for (int i = 0; i < 8; ++i)
        skipped += sdlSkipRefresh();
    EXPECT_EQ(skipped, 6);

    uint32_t game = sdlNow();
    uint64_t real = SDL_GetTicks64();
    SDL_Delay(20);
    uint64_t realSpent = SDL_GetTicks64() - real;
    uint32_t gameSpent = sdlNow() - game;
    sdlSetTurbo(false);
    EXPECT_GE(gameSpent + 4, 4 * realSpent); // a tick of rounding at either end
    game = sdlNow();
    real = SDL_GetTicks64();
    SDL_Delay(10);
    EXPECT_LE(sdlNow() - game, SDL_GetTicks64() - real + 1);
}

TEST_F(SdlKeyboard, ButtonsGiveTheKeysThePlayerPutThemOnAndTabMaySwitch)
{
    PlatformComforts comforts;
    comforts.padGives[PAD_A] = 1;      // A gives Esc
    comforts.padGives[PAD_START] = -2; // Start gives nothing
    comforts.turboToggle = true;
    platformSetComforts(comforts);
    sdlPadButton(0, true); // A
    sdlPadButton(0, false);
    EXPECT_EQ(poll(), "1");
    sdlPadButton(6, true); // Start
    sdlPadButton(6, false);
    EXPECT_EQ(poll(), "");
    // Tab pressed once switches the fast pace on, pressed again off.
    constexpr int SC_TAB = 43;
    sdlKeyEvent(SC_TAB, true, false, false);
    sdlKeyEvent(SC_TAB, false, false, false);
    EXPECT_TRUE(sdlTurbo());
    sdlKeyEvent(SC_TAB, true, false, false);
    sdlKeyEvent(SC_TAB, false, false, false);
    EXPECT_FALSE(sdlTurbo());
    platformSetComforts(PlatformComforts());
    sdlPadButton(0, true);
    sdlPadButton(0, false);
    EXPECT_EQ(poll(), "28"); // back to the README's table
}
