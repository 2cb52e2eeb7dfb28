// The headless key script: what its lines mean, what it refuses, and how its
// commands play out over keyboard polls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/keyNames.h"
#include "platform/keyScript.h"

namespace {

// Script text is parsed into commands, and a player turns these into a key state for each keyboard
// poll. The parsing tests check the commands or the exact message for a bad line; the playing
// tests go through play, which parses a script, runs one player over a number of polls and returns
// what happened as a string. This helper is for scripts that must be valid, and a refusal fails
// the calling test with the parser's message. Key names are also tested on their own, and the size
// limit through a real file.
std::vector<ScriptCommand> parse(const std::string& text)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_TRUE(parseKeyScript(text, commands, error)) << error;
    return commands;
}

} // namespace

TEST(KeyScript, ParsesEveryCommand)
{
    // The text mixes what must be tolerated: a byte order mark, indentation, upper case, a CR
    // before the newline and a blank line. '#' has two uses here: '# walk' is a comment, '#200' a
    // raw key code.
    auto c = parse("\xEF\xBB\xBF# title screen\n"
                   "key Enter\n"
                   "  KEY down 3   # walk\n"
                   "hold lshift\n"
                   "release LShift\n"
                   "key #200 2\n"
                   "wait 1500\r\n"
                   "\n"
                   "shot out/title.png\n"
                   "state dump.bin\n"
                   "quit\n");
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].op, ScriptOp::KEY);
    EXPECT_EQ(c[0].code, 28);
    EXPECT_EQ(c[0].count, 1);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].code, 208);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].op, ScriptOp::HOLD);
    EXPECT_EQ(c[2].code, 42);
    EXPECT_EQ(c[3].op, ScriptOp::RELEASE);
    EXPECT_EQ(c[4].code, 200);
    EXPECT_EQ(c[4].count, 2);
    EXPECT_EQ(c[5].op, ScriptOp::WAIT);
    EXPECT_EQ(c[5].ms, 1500u);
    EXPECT_EQ(c[6].op, ScriptOp::SHOT);
    EXPECT_EQ(c[6].file, "out/title.png");
    EXPECT_EQ(c[7].op, ScriptOp::STATE);
    EXPECT_EQ(c[8].op, ScriptOp::QUIT);
    EXPECT_EQ(c[8].line, 11);
}

TEST(KeyScript, RefusesBadLinesWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"key Enter\nkey Foo\n", "line 2: unknown key name 'Foo'"},
        {"\n\njump\n", "line 3: unknown command 'jump'"},
        {"key\n", "line 1: 'key' needs an argument"},
        {"key #256\n", "line 1: unknown key name '#256'"},
        {"key #2x\n", "line 1: unknown key name '#2x'"},
        {"key A 0\n", "line 1: bad press count '0'"},
        {"key A two\n", "line 1: bad press count 'two'"},
        {"wait -5\n", "line 1: bad time '-5'"},
        {"wait 10 20\n", "line 1: unexpected '20' after 'wait'"},
        {"hold\n", "line 1: 'hold' needs an argument"},
        {"shot\n", "line 1: 'shot' needs an argument"},
        {"quit now\n", "line 1: unexpected 'now' after 'quit'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.text, commands, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(commands.empty());
    }
}

// A bad token is quoted by its first 60 characters at most, never cut
// inside a UTF-8 character, however long the line.
TEST(KeyScript, QuotesAtMostSixtyCharactersOfABadToken)
{
    // Each Hangul syllable takes three bytes in UTF-8, so this is 180 bytes; a limit counted in
    // bytes would cut it after 20 characters.
    const std::string sixty(60, 'x'), hangul60 = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "가";
        return s;
    }();
    // Tokens of exactly 60 characters are quoted whole, and one more brings the dots. The 70 nines
    // also exceed any 64-bit number, so an overflowing time must be refused rather than wrapped.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {sixty + "\n", "line 1: unknown command '" + sixty + "'"},
        {sixty + "y\n", "line 1: unknown command '" + sixty + "...'"},
        {"key " + std::string(1 << 20, 'k') + "\n",
         "line 1: unknown key name '" + std::string(60, 'k') + "...'"},
        {"wait " + std::string(70, '9') + "\n",
         "line 1: bad time '" + std::string(60, '9') + "...'"},
        {"key A " + hangul60 + "나\n", "line 1: bad press count '" + hangul60 + "...'"},
        {"quit " + hangul60 + "\n", "line 1: unexpected '" + hangul60 + "' after 'quit'"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.text, commands, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(KeyNames, NamesAndRawCodes)
{
    // A bare digit names the key with that label, so "1" is code 2, and raw codes need the '#'.
    // Case does not matter ("x" gives 45). Unfinished names, codes above 255 and the empty name
    // give -1.
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"Esc", 1},      {"1", 2},        {"0", 11},        {"Enter", 28},  {"LShift", 42},
        {"RShift", 54},  {"Space", 57},   {"F1", 59},       {"F10", 68},    {"F11", 87},
        {"F12", 88},     {"NumLock", 69}, {"Kp7", 71},      {"Kp0", 82},    {"KpMul", 55},
        {"KpMinus", 74}, {"KpPlus", 78},  {"KpEnter", 156}, {"KpDiv", 181}, {"Home", 199},
        {"Up", 200},     {"PgUp", 201},   {"Left", 203},    {"Right", 205}, {"End", 207},
        {"Down", 208},   {"PgDn", 209},   {"Z", 44},        {"x", 45},      {"#0", 0},
        {"#255", 255},   {"Kp", -1},      {"#", -1},        {"#1234", -1},  {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
    EXPECT_EQ(keyNameForCode(200), "Up");
    // A code with no name comes back in the raw form, which keyCodeForName also accepts.
    EXPECT_EQ(keyNameForCode(250), "#250");
}

namespace {

// Plays polls at 1 ms apart and writes each poll's keys as "code,code|".
std::string play(const std::string& text, int polls, uint64_t start = 1)
{
    // One player serves the whole run, since it carries the position in the script and the held
    // keys from poll to poll.
    ScriptPlayer player;
    player.commands = parse(text);
    std::string out;
    for (int i = 0; i < polls; ++i) {
        uint8_t keys[256];
        // The buffer is new and unset at each poll, so the player has to write all 256 entries,
        // not just the keys that are down.
        const ScriptCommand* taken = playScriptPoll(player, start + i, keys);
        // Null unless this poll took a command the caller must carry out; its word then comes
        // before the keys of the poll.
        if (taken)
            out += taken->op == ScriptOp::SHOT   ? "shot"
                   : taken->op == ScriptOp::QUIT ? "quit"
                                                 : "state";
        bool first = true;
        for (int code = 0; code < 256; ++code)
            if (keys[code]) {
                EXPECT_EQ(keys[code], 0x80);
                out += (first ? "" : ",") + std::to_string(code);
                first = false;
            }
        // 'E' marks a poll at which the player reports the script as ended.
        out += player.ended ? "E|" : "|";
    }
    return out;
}

} // namespace

TEST(KeyScript, KeyIsDownForOnePollThenUpForOne)
{
    // Two presses of Enter take polls 1 to 4 and Esc takes 5 and 6. The closing up poll keeps
    // repeated presses apart, and the end is reported only at poll 7, when no command is left.
    EXPECT_EQ(play("key Enter 2\nkey Esc\n", 7), "28||28||1||E|");
}

TEST(KeyScript, HeldKeysStayDownUnderOtherCommands)
{
    // Hold and release take a poll each: 42 goes down at poll 1, stays under both halves of the Up
    // press, and is gone at poll 4, before 200 is pressed at poll 5.
    EXPECT_EQ(play("hold LShift\nkey Up\nrelease LShift\nkey #200\n", 6), "42|42,200|42||200||");
}

TEST(KeyScript, WaitLastsItsVirtualTime)
{
    // Taken at ms 2, the wait hands over to the next command at ms 5.
    EXPECT_EQ(play("hold A\nwait 3\nkey B\n", 7), "30|30|30|30|30,48|30|E|");
}

TEST(KeyScript, ShotStateAndQuitAreHandedBack)
{
    // Each of these takes one poll with no key down. Quit is handed back like the others and does
    // not set the ended flag at its poll, so a caller has to act on the returned command.
    EXPECT_EQ(play("shot a.png\nstate s.bin\nquit\n", 3), "shot|state|quit|");
}

TEST(KeyScript, EmptyScriptEndsAtTheFirstPoll)
{
    // The ended state lasts: polling again is allowed and reports it again.
    EXPECT_EQ(play("# nothing\n", 2), "E|E|");
}

// A script over 16 MiB is refused whole: cut at the limit, its last line
// ("wait 20000" straddling it) would read as another ("wait 2").
TEST(KeyScript, AScriptOverTheLimitIsTooLong)
{
    std::string path = ::testing::TempDir() + "ravmel-long-" + std::to_string(::getpid()) + ".txt";
    for (size_t extra : {size_t(0), size_t(1)}) {
        // The last line is 11 bytes, so the file is exactly KEY_SCRIPT_LIMIT bytes long with extra
        // 0 and one byte over with extra 1. Blank lines as filler add no commands, which leaves
        // only the wait to be counted.
        std::string text(KEY_SCRIPT_LIMIT - 11 + extra, '\n');
        text += "wait 20000\n";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::vector<ScriptCommand> commands;
        std::string error;
        if (extra == 0) {
            ASSERT_TRUE(loadKeyScript(path, commands, error)) << error;
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].ms, 20000u);
        } else {
            EXPECT_FALSE(loadKeyScript(path, commands, error));
            EXPECT_EQ(error, path + ": too long (a script holds at most 16 MiB)");
        }
    }
    std::remove(path.c_str());
}
