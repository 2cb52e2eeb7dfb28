// Keyboard polls and key reads: keypad fold, presses, Shift, lowest code, F10, key file.
#include <gtest/gtest.h>

#include "core/gameState.h"
#include "fakeHost.h"
#include "scratchDir.h"
#include "widgets/widgets.h"
#include "world/world.h"

using KeysTest = FakeHostTest;

TEST_F(KeysTest, LowestDownCodeWinsAndTheKeypadAnswersForMainKeys)
{
    struct Case {
        std::set<int> down;
        KeyCode expected;
    };
    const Case cases[] = {
        {{}, -1},        {{28, 1}, 1}, // Esc before Enter
        {{200, 57}, 57},               // Space before Up
        {{42, 203}, 42},               // Shift before the arrows
        {{82}, 1},                     // keypad 0 reads as Esc first
        {{72}, 200},                   // keypad 8 is Up, although 72 is lower ...
        {{156}, 28},                   // keypad Enter is Enter
        {{71}, 6},                     // keypad 7 folds onto "5"
    };
    for (const Case& c : cases) {
        FakeHost::script = {c.down};
        EXPECT_EQ(readKey(), c.expected);
    }
    FakeHost::script = {{72}};
    input->pollKeys();
    EXPECT_TRUE(input->keys[72] && input->keys[200]); // ... and Up as well
}

TEST_F(KeysTest, PressPollReportsAKeyOnceWhileShiftCountsWhileHeld)
{
    // Enter held three polls, let go, pressed again; Left Shift held throughout.
    FakeHost::script = {{28}, {28}, {28}, {}, {28}};
    std::vector<KeyCode> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(readKeyPress());
    EXPECT_EQ(seen, (std::vector<KeyCode>{28, -1, -1, -1, 28}));

    FakeHost::held = {42, 200};
    EXPECT_EQ(readKeyPress(), 42);
    EXPECT_EQ(readKeyPress(), 42); // the arrow is hidden behind Shift
    FakeHost::held = {200};
    EXPECT_EQ(readKeyPress(), -1); // Up is no longer new

    // Keypad 8 reports both its own code and Up once per press.
    FakeHost::held = {};
    FakeHost::script = {{}, {72}, {72}};
    readKeyPress();
    input->pollKeyPresses();
    EXPECT_TRUE(input->keys[72] && input->keys[200]);
    input->pollKeyPresses();
    EXPECT_FALSE(input->keys[72] || input->keys[200]);
}

TEST_F(KeysTest, WaitsTakeTheRightPollAndLevelReadsSeeHeldKeys)
{
    FakeHost::script = {{}, {}, {57}};
    EXPECT_EQ(waitKeyPress(), 57);
    EXPECT_EQ(FakeHost::polls, 3);
    FakeHost::held = {57};
    waitAnyKey(); // still held from before: returns at its first poll
    EXPECT_EQ(FakeHost::polls, 4);
    EXPECT_EQ(readKey(), 57);
}

TEST_F(KeysTest, F10QuitsFromEveryReadEvenWithOtherKeysDown)
{
    using Read = std::function<KeyCode()>;
    const Read reads[] = {
        [] { return readKey(); },
        [] { return readKeyPress(); },
        [] { return waitKeyPress(); },
        [] {
            waitAnyKey();
            return -2;
        },
    };
    for (const Read& read : reads) {
        FakeHost::held = {1, 28, 68};
        KeyCode got = read();
        EXPECT_TRUE(got == -1 || got == -2);
        EXPECT_TRUE(gameQuitting());
        EXPECT_TRUE(FakeHost::quit);
        EXPECT_EQ(input, nullptr);
        EXPECT_EQ(display, nullptr);
        EXPECT_EQ(FakeHost::polls, 1);
        TearDown();
        SetUp();
    }
}

TEST(KeyDefinitions, FileBytesReplaceDefaultsAndMissingBytesKeepThem)
{
    ScratchDir dir;
    InputDevice absent;
    EXPECT_EQ(std::vector<uint8_t>(absent.directionKeys, absent.directionKeys + 4),
              (std::vector<uint8_t>{200, 208, 203, 205}));
    EXPECT_EQ(std::vector<uint8_t>(absent.buttonKeys, absent.buttonKeys + 4),
              (std::vector<uint8_t>{56, 29, 44, 45}));

    dir.write("quorlin.kdf", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    InputDevice full;
    EXPECT_EQ(std::vector<uint8_t>(full.directionKeys, full.directionKeys + 4),
              (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(full.buttonKeys, full.buttonKeys + 4),
              (std::vector<uint8_t>{5, 6, 7, 8}));

    dir.write("quorlin.kdf", {9, 9, 9, 9, 9});
    InputDevice shortFile;
    EXPECT_EQ(shortFile.buttonKeys[0], 9);
    EXPECT_EQ(shortFile.buttonKeys[1], 29);
}

namespace {

// The real headless backend playing `script`, with a keyboard device over it.
struct HeadlessKeyboard {
    ScratchDir dir;
    explicit HeadlessKeyboard(const std::string& script)
    {
        dir.write("keys.txt", std::vector<uint8_t>(script.begin(), script.end()));
        PlatformOptions options;
        options.headless = true;
        options.scriptFile = dir.file("keys.txt");
        std::string error;
        EXPECT_TRUE(platformInit(options, error)) << error;
        input = new InputDevice();
        input->createDevices(true, false, false);
        std::memset(previousKeys, 0, sizeof previousKeys);
    }
    ~HeadlessKeyboard()
    {
        shutdownGame();
        platformShutdown();
        clearQuitForTests();
    }
};

// What one key does on the screens that read keys: the field's walk (a
// level read, then the dispatch), a menu cursor moved twice and confirmed,
// and the battle's wait for a press.
struct KeyEffect {
    KeyCode fieldRead;
    int posX, posY, facing;
    int menuRow;
    KeyCode pressWaited;
    bool operator==(const KeyEffect&) const = default;
};

KeyEffect effectOf(const std::string& key, const std::string& enter)
{
    KeyEffect e{};
    HeadlessKeyboard keyboard("key " + key + "\nkey " + key + "\nkey " + key + "\nkey " + enter +
                              "\nkey " + key + "\n");
    std::memset(&gameState, 0, sizeof gameState);
    std::memset(&fieldMap, 0, sizeof fieldMap);
    gameState.mapNumber = 9; // a village: no encounter on a step
    gameState.posX = gameState.posY = 20;
    e.fieldRead = readKey();
    if (e.fieldRead == KEY_UP || e.fieldRead == KEY_DOWN || e.fieldRead == KEY_LEFT ||
        e.fieldRead == KEY_RIGHT)
        dispatchFieldKey(e.fieldRead);
    e.posX = gameState.posX;
    e.posY = gameState.posY;
    e.facing = gameState.facing;
    readKey(); // the key's release
    setMenuRow(0, "a");
    setMenuRow(1, "b");
    setMenuRow(2, "c");
    e.menuRow = selectStandardMenu(3);
    e.pressWaited = waitKeyPress();
    return e;
}

} // namespace

// The fold lets the game's codes work from either block: each keypad key
// walks, moves menu cursors and answers waits as its main key does.
TEST(KeypadThroughTheHeadlessBackend, EachKeypadKeyDoesWhatItsMainKeyDoes)
{
    const struct {
        const char *keypad, *main;
    } pairs[] = {{"Kp8", "Up"},    {"Kp2", "Down"},      {"Kp4", "Left"},
                 {"Kp6", "Right"}, {"KpEnter", "Enter"}, {"Kp0", "Esc"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.keypad);
        KeyEffect byMain = effectOf(p.main, "Enter");
        KeyEffect byKeypad = effectOf(p.keypad, "KpEnter");
        EXPECT_EQ(byKeypad.fieldRead, byMain.fieldRead);
        EXPECT_EQ(byKeypad.posX, byMain.posX);
        EXPECT_EQ(byKeypad.posY, byMain.posY);
        EXPECT_EQ(byKeypad.facing, byMain.facing);
        EXPECT_EQ(byKeypad.menuRow, byMain.menuRow);
        EXPECT_EQ(byKeypad.pressWaited, byMain.pressWaited);
    }
    // The main keys themselves: a step, and the cursor two rows on (or out).
    KeyEffect down = effectOf("Down", "Enter");
    EXPECT_EQ(down.posY, 21);
    EXPECT_EQ(down.menuRow, 2);
    EXPECT_EQ(effectOf("Up", "Enter").menuRow, 1);
    EXPECT_EQ(effectOf("Esc", "Enter").menuRow, -1);
}
