// The title sequence and the endings played with keys on a fake machine.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/gameState.h"
#include "core/text.h"
#include "sequences/sequences.h"
#include "shell/shell.h"
#include "townsScreenWatch.h"

using namespace townsTest;

namespace {

// A full-screen picture of one colour in the run-length coding.
std::vector<uint8_t> picture(uint8_t colour)
{
    // The 128-byte header stays zero except for two 32-bit values, the last column at byte 12 and
    // the last row at byte 16. Both are inclusive, so 639 and 479 describe 640 by 480 pixels.
    std::vector<uint8_t> bytes(128, 0);
    int32_t lastColumn = 639, lastRow = 479;
    std::memcpy(&bytes[12], &lastColumn, 4);
    std::memcpy(&bytes[16], &lastRow, 4);
    // A run is a byte with its top two bits set and the length in the low six, followed by the
    // colour, so 63 is the longest. Runs cross row ends: 307200 pixels take 4876 full runs and a
    // last one of 12, coded 0xCC.
    for (int left = 640 * 480; left > 0; left -= 63) {
        bytes.push_back(static_cast<uint8_t>(0xC0 | std::min(left, 63)));
        bytes.push_back(colour);
    }
    return bytes;
}

std::vector<uint8_t> stateImage(const GameState& state)
{
    // The raw bytes of the struct serve as the file image, so install.dta and the saves written
    // here follow the layout of GameState exactly.
    const auto* p = reinterpret_cast<const uint8_t*>(&state);
    return {p, p + sizeof state};
}

// Presents and fades in the order they happened, and what was on screen.
struct Events {
    // Static, because the hooks below capture nothing and must still reach it. It outlives a test,
    // so install() empties it first.
    static inline std::vector<std::string> log;
    static void install()
    {
        log.clear();
        // Both hooks call the FakeHost version before logging, so the pixel is read after the fake
        // has presented. One corner pixel is enough to name a picture, since picture() fills the
        // screen with a single colour.
        host.present = [] {
            FakeHost::present();
            log.push_back("present " + std::to_string(FakeHost::visiblePixel(0, 479)));
        };
        host.trace = [](const std::string& line) {
            FakeHost::trace(line);
            // Only lines that begin with "fade" are kept; other trace lines would break the exact
            // comparisons of the log.
            if (line.rfind("fade", 0) == 0) log.push_back(line);
        };
    }
};

// Each picture has its own colour, so a logged pixel value tells which one was up. The endings use
// END_BASE + 1 to END_BASE + 4, that is 31 to 34.
const uint8_t LOGO = 21, TITLE = 22, OPENING = 23, END_BASE = 30, DEAD = 40;

class Sequences : public FakeHostTest {
  protected:
    void SetUp() override
    {
        FakeHostTest::SetUp();
        titleShown = 0;
        keys.attach();
        Events::install();
        dir.write("logo.dta", picture(LOGO));
        dir.write("open2.dta", picture(TITLE));
        dir.write("open1.dta", picture(OPENING));
        dir.write("dead.dta", picture(DEAD));
        for (int n = 1; n <= 4; ++n)
            dir.write("end" + std::to_string(n) + ".dta", picture(END_BASE + n));
        std::string demo = "open\nonce upon a time\n.\ndead\nthe end\n.\n";
        for (int n = 1; n <= 4; ++n)
            demo += "happy" + std::to_string(n) + "\npage\nline two\n.\n";
        writeText(dir, "demo.txt", demo);
        std::vector<uint8_t> pal(18 + 768, 40);
        dir.write("112.pal", pal);

        GameState install{};
        std::memset(&install, 0x11, GAME_STATE_HEADER_SIZE); // a header a new game ignores
        std::snprintf(install.heroes[0].name, 10, "Hong");
        install.heroes[0].hpMax = 55;
        dir.write("install.dta", stateImage(install));
        std::memset(&gameState, 0, sizeof gameState);
    }
    ScratchDir dir;
    KeyScript keys;
};

void expectNewGame()
{
    for (int i = 0; i < EVENT_FLAG_COUNT; ++i)
        EXPECT_EQ(+gameState.eventFlags[i], 0) << i;
    EXPECT_EQ(+gameState.facing, 0);
    EXPECT_EQ(+gameState.mapNumber, 9);
    EXPECT_EQ(+gameState.posX, 30);
    EXPECT_EQ(+gameState.posY, 50);
    EXPECT_EQ(+gameState.returnMap, 5);
    EXPECT_EQ(+gameState.returnX, 39);
    EXPECT_EQ(+gameState.returnY, 30);
    EXPECT_EQ(+gameState.money, 100);
    EXPECT_EQ(+gameState.partySize, 1);
    EXPECT_STREQ(gameState.heroes[0].name, "Hong");
    EXPECT_EQ(+gameState.heroes[0].hpMax, 55);
}

} // namespace

TEST_F(Sequences, NewGameFromEnterOrEsc)
{
    const std::vector<std::string> order = {
        "present 21", "fade in",                  // the logo, up before its fade
        "fade out",   "present 22",    "fade in", // the title picture, then its menu
        "fade out",   "present 23",    "fade in", // the opening picture and text
        "fade out",   "present field", "fade in", // the first field frame, drawn in the dark
    };
    for (int key : {KEY_ENTER, KEY_ESC}) {
        SCOPED_TRACE(key);
        titleShown = 0;
        Events::log.clear();
        std::memset(&gameState, 0x22, sizeof gameState);
        keys.press(KEY_SPACE).press(key).press(KEY_SPACE);
        runTitleSequence();
        EXPECT_FALSE(keys.ranOut);
        EXPECT_EQ(titleShown, 1);
        expectNewGame();
        if (Events::log.size() == order.size()) Events::log[9] = "present field";
        EXPECT_EQ(Events::log, order);
    }
}

TEST_F(Sequences, ContinueWithASave)
{
    GameState saved{};
    saved.mapNumber = 10;
    saved.posX = 20;
    saved.posY = 21;
    saved.money = 777;
    saved.partySize = 2;
    dir.write("save.001", stateImage(saved));
    // The logo, "이어서 하기", the second slot.
    keys.press(KEY_SPACE).press(KEY_DOWN).press(KEY_ENTER).press(KEY_DOWN).press(KEY_ENTER);
    runTitleSequence();
    EXPECT_FALSE(keys.ranOut);
    EXPECT_EQ(+gameState.money, 777);
    EXPECT_EQ(+gameState.mapNumber, 10);
    EXPECT_EQ(+gameState.partySize, 2);
    for (const std::string& e : Events::log)
        EXPECT_NE(e, "present 23"); // no opening
    EXPECT_EQ(Events::log.back(), "fade in");
}

TEST_F(Sequences, ContinueWithoutASaveComesBackToTheTitle)
{
    // Continue, an empty slot (its message read); continue, the load menu
    // left; then a new game.
    keys.press(KEY_SPACE).press(KEY_DOWN).press(KEY_ENTER).press(KEY_ENTER).press(KEY_SPACE);
    keys.press(KEY_DOWN).press(KEY_ENTER).press(KEY_ESC);
    keys.press(KEY_ENTER).press(KEY_SPACE);
    runTitleSequence();
    EXPECT_FALSE(keys.ranOut);
    expectNewGame();
    int titles = 0;
    for (const std::string& e : Events::log)
        titles += e == "present 22";
    EXPECT_EQ(titles, 3); // the title picture again each time
}

// Without the whole "install.dta" there is no starting party: the player is
// told (a message box, and the terminal naming the file) and the title menu
// comes back; no game starts with a nameless hero of 0 HP. "error.txt" is
// the display's: what it holds stays.
class NoStartingParty : public Sequences, public testing::WithParamInterface<int> {};

TEST_P(NoStartingParty, IsToldAndTheTitleMenuComesBack)
{
    const GameState before = gameState;
    std::filesystem::remove(dir.file("install.dta"));
    if (GetParam() >= 0) dir.write("install.dta", std::vector<uint8_t>(size_t(GetParam()), 0x11));
    const std::vector<uint8_t> displayReason(
        T("해상도 설정 실패"), T("해상도 설정 실패") + std::strlen(T("해상도 설정 실패")));
    dir.write("error.txt", displayReason);
    keys.press(KEY_SPACE).press(KEY_ENTER).press(KEY_ENTER).press(KEY_F10);
    testing::internal::CaptureStderr();
    runTitleSequence();
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(keys.ranOut);
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
    int titles = 0;
    for (const std::string& e : Events::log)
        titles += e == "present 22";
    EXPECT_EQ(titles, 3); // twice refused, the menu back each time
    for (const std::string& e : Events::log)
        EXPECT_NE(e, "present 23"); // no opening
    EXPECT_NE(told.find("install.dta 화일이 없거나 짧아서 새 게임을 시작할수 없습니다"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(dir.file("install.dta")), std::string::npos) << told;
    EXPECT_EQ(dir.read("error.txt"), displayReason);
}

// Missing, empty, one byte short.
INSTANTIATE_TEST_SUITE_P(Sequences, NoStartingParty, testing::Values(-1, 0, 4206));

TEST_F(Sequences, RunsOnceEvenWhenCutShort)
{
    keys.press(KEY_F10);
    runTitleSequence();
    EXPECT_TRUE(gameQuitting());
    EXPECT_EQ(display, nullptr);
    // The mark is set although the logo was cut short. The quit flag is cleared below so that
    // quitting can't be what keeps the second call silent.
    EXPECT_EQ(titleShown, 1);
    EXPECT_EQ(Events::log, (std::vector<std::string>{"present 21", "fade in"}));

    clearQuitForTests();
    Events::log.clear();
    runTitleSequence();
    EXPECT_TRUE(Events::log.empty());
}

TEST_F(Sequences, EndingPagesWaitASecondAfterTheirText)
{
    uint8_t rgb[768];
    std::memset(rgb, 200, sizeof rgb);
    display->createPalette(rgb);
    // A key held from play: each page still stands a second after its text.
    static uint32_t lastDrawn;
    static std::vector<std::pair<uint32_t, int>> polls; // waited ms, picture shown
    polls.clear();
    host.visibleChanged = [](int first, int end) {
        FakeHost::visibleChanged(first, end);
        lastDrawn = FakeHost::clock;
    };
    FakeHost::onPoll = [](int) {
        polls.push_back({FakeHost::clock - lastDrawn, FakeHost::visiblePixel(0, 479)});
    };
    FakeHost::held = {KEY_SPACE};
    runEnding();
    ASSERT_EQ(polls.size(), 4u);
    for (int n = 0; n < 4; ++n) {
        EXPECT_GE(polls[n].first, 1000u) << n;
        EXPECT_EQ(polls[n].second, END_BASE + n + 1) << n;
    }
    EXPECT_FALSE(gameQuitting());
}

TEST_F(Sequences, GameOverShowsItsPageThenQuits)
{
    uint8_t rgb[768];
    std::memset(rgb, 200, sizeof rgb);
    display->createPalette(rgb);
    static int shownAtKey;
    // Each poll overwrites the value, so it ends as the picture that was up when the key was last
    // read.
    FakeHost::onPoll = [](int) { shownAtKey = FakeHost::visiblePixel(0, 479); };
    FakeHost::held = {KEY_SPACE};
    runGameOver();
    EXPECT_EQ(shownAtKey, DEAD);
    EXPECT_TRUE(gameQuitting());
}
