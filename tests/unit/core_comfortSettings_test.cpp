// The comforts' settings: the file rewritten with its comments kept, the key
// and button bindings with their refusals, and the keys the window then gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/comfortSettings.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scratchDir.h"

namespace {

// withSetting works on text alone, so no file is needed. The first line with the name takes the
// new value and later ones go; a name not found is added at the end.
TEST(ComfortSettings, WritingOneSettingKeepsEveryOtherLine)
{
    struct Case {
        const char* what;
        std::string before;
        const char* name;
        const char* value;
        std::string after;
    };
    using namespace std::string_literals; // for the NUL inside a line
    // Names match without case, but the line is rewritten with the spelling given, so key.up
    // becomes key.Up. In the last row the first scale line loses its comment and the second is
    // removed as a repeat.
    const Case cases[] = {
        {"a new file", "", "quick_save", "yes", "quick_save = yes\n"},
        {"changed in place, comment kept", "# mine\nscale = 2   # big\nfoo = bar\n", "scale", "3",
         "# mine\nscale = 3   # big\nfoo = bar\n"},
        {"appended after a last line without newline", "foo = bar", "turbo", "toggle",
         "foo = bar\nturbo = toggle\n"},
        {"a later repeat removed", "turbo = hold\nx\nturbo = toggle\n", "turbo", "toggle",
         "turbo = toggle\nx\n"},
        {"an empty value removes it", "key.up = W\n# keep\n", "key.up", "", "# keep\n"},
        {"line ends kept", "a = 1\r\nscale = 1\r\n", "scale", "4", "a = 1\r\nscale = 4\r\n"},
        {"a commented-out line is a comment", "# scale = 1\n", "scale", "2",
         "# scale = 1\nscale = 2\n"},
        {"a key's name in any case", "key.up = W\n", "key.Up", "Q", "key.Up = Q\n"},
        {"a comment holding a NUL is dropped with it (the line would be skipped)",
         "scale = 1 # a\0b\nscale = 2\n"s, "scale", "3", "scale = 3\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withSetting(c.before, c.name, c.value), c.after) << c.what;
}

TEST(ComfortSettings, TheFileIsWrittenSafelyAndNeverOverAFileItCannotRead)
{
    ScratchDir dir;
    // The folder "new" does not exist yet, so the first write has to make it.
    std::string path = (dir.path / "new" / "settings.ini").string();
    ASSERT_TRUE(writeSettingLine(path, "save_note", "yes"));
    // The second write meets an existing file and must keep the line the first one wrote.
    ASSERT_TRUE(writeSettingLine(path, "turbo_speed", "8"));
    Settings settings;
    std::vector<std::string> problems;
    loadSettings(path, settings, problems);
    EXPECT_TRUE(problems.empty());
    // Indexing a missing name yields an empty string, so a lost setting shows up as a failed
    // comparison.
    EXPECT_EQ(settings.comforts.values["save_note"], "yes");
    EXPECT_EQ(settings.comforts.values["turbo_speed"], "8");
    // A directory where the file should be is left alone.
    EXPECT_FALSE(writeSettingLine(dir.path.string(), "save_note", "yes"));
}

// A bound key gives the new code in place of its own. Binding both Enter and KpEnter to space
// would therefore leave nothing that gives Enter, and the line is refused; moving Space to Enter
// is taken.
TEST(ComfortSettings, BindingsMoveKeysAndRefuseToLeaveNoneForTheRulesKeys)
{
    struct Case {
        const char* line;
        const char* problem; // "" when taken
    };
    const Case cases[] = {
        {"key.up = Up, Kp8, W", ""},
        {"key.enter = Space", ""},
        {"key.space = Enter, KpEnter", "key.space refused: no key would be left for Enter"},
        {"key.up = Foo", "key.up: unknown key name 'Foo'"},
        {"key.nokey = Up", "unknown key 'nokey'"},
        {"pad.a = Esc", ""},
        {"pad.start = none", ""},
        {"pad.a = Esc, Enter", "pad.a takes one key name or none"},
        {"pad.q = Enter", "unknown button 'q'"},
        {"turbo_speed = 3", "turbo_speed takes 2, 4, 8"},
    };
    // Each row gets fresh settings, so no binding carries over into the next. A refused row must
    // report exactly one problem, prefixed with file and line; problems[0] is read only when the
    // check for none has failed.
    for (const Case& c : cases) {
        Settings settings;
        std::vector<std::string> problems;
        parseSettings(c.line, "s.ini", settings, problems);
        if (*c.problem)
            EXPECT_EQ(problems,
                      std::vector<std::string>{std::string("s.ini: line 1: ") + c.problem})
                << c.line;
        else
            EXPECT_TRUE(problems.empty()) << c.line << ": " << problems[0];
    }

    ComfortSettings comforts;
    // An empty string means the setting was taken; otherwise the result is the problem's text.
    ASSERT_EQ(applyComfortSetting("key.up", "W, Up", comforts), "");
    ASSERT_EQ(applyComfortSetting("pad.a", "Esc", comforts), "");
    PlatformComforts built;
    std::string problem;
    ASSERT_TRUE(buildPlatformComforts(comforts, built, problem)) << problem;
    EXPECT_TRUE(built.keysMoved);
    // keyGives is indexed by the key pressed and lists the codes the game receives: 17 is W and
    // 200 is Up. W now gives 200 alone, its own 17 being gone.
    EXPECT_EQ(built.keyGives[17], std::vector<uint8_t>{200}); // W walks up, no longer searches
    EXPECT_EQ(built.keyGives[200], std::vector<uint8_t>{200});
    EXPECT_EQ(built.keyGives[28], std::vector<uint8_t>{28}); // untouched keys give their own
    EXPECT_EQ(built.padGives[PAD_A], 1);
    // The reverse lookup, from a code to the keys that give it, in the order they were bound.
    // Nothing gives 17 any more, so its list is empty.
    EXPECT_EQ(keysGiving(comforts, 200), "W, Up");
    EXPECT_EQ(keysGiving(comforts, 17), "");
}

// The text holds only what differs from the defaults and matters to a recording, so turbo and
// scale drop out.
TEST(ComfortSettings, TheRecordingsLinesGiveTheSameComfortsBack)
{
    ComfortSettings comforts;
    applyComfortSetting("quick_save", "yes", comforts);
    applyComfortSetting("turbo", "hold", comforts); // at its default: not carried
    applyComfortSetting("key.esc", "Esc, Q", comforts);
    applyComfortSetting("pad.b", "Enter", comforts);
    comforts.values["scale"] = "3"; // the window's own: not the recording's business
    std::string text = formatComforts(comforts);
    EXPECT_EQ(text, "quick_save = yes\nkey.esc = Esc, Q\npad.b = Enter\n");
    ComfortSettings back = parseComforts(text);
    // Compares the texts and not the settings, because scale was left out and the two sets differ
    // by it.
    EXPECT_EQ(formatComforts(back), text);
}

} // namespace
