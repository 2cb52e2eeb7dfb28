// The settings file: what each line sets, what a bad line says, and where
// the settings, saves and screenshots go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts it back afterwards.
struct EnvVar {
    std::string name;
    bool had;
    std::string old;
    EnvVar(const char* n, const std::string& value) : name(n)
    {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
        if (value.empty())
            ::unsetenv(n);
        else
            ::setenv(n, value.c_str(), 1);
    }
    ~EnvVar()
    {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

fs::path scratch()
{
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("ravmel-settings-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(Settings, EveryKeyIsReadAndBadLinesAreNamedWithoutStoppingTheRest)
{
    Settings s;
    std::vector<std::string> problems;
    parseSettings("\xEF\xBB\xBF# mine\n"
                  "fullscreen = no\n"
                  "scale=3   # a comment after a value\n"
                  "soundfont = /fonts/My Font.sf2\n"
                  "music_volume = 101\n"
                  "effect_volume = 40\r\n"
                  "volume = 5\n"
                  "scale\n"
                  "fullscreen = maybe\n"
                  "drawing = window\n"
                  "drawing = gpu\n",
                  "settings.ini", s, problems);
    EXPECT_TRUE(s.windowed);
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.soundFont, "/fonts/My Font.sf2");
    EXPECT_EQ(s.musicVolume, 100); // out of range: the default stays
    EXPECT_EQ(s.effectVolume, 40);
    EXPECT_EQ(s.drawing, "window"); // the bad line after it leaves it so
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "settings.ini: line 5: music_volume takes 0..100",
                            "settings.ini: line 7: unknown setting 'volume'",
                            "settings.ini: line 8: expected 'name = value'",
                            "settings.ini: line 9: fullscreen takes yes or no",
                            "settings.ini: line 11: drawing takes auto, card or window",
                        }));
}

// The options page writes one line at a time onto whatever the file holds;
// what it wrote reads back as it was chosen, whatever stood there before.
TEST(Settings, WhatTheOptionsPageWritesReadsBackTheSame)
{
    const std::vector<std::pair<std::string, std::string>> chosen = {
        {"fullscreen", "no"},
        {"scale", "2"},
        {"soundfont", "/usr/share/sounds/sf2/x.sf2"},
        {"music_volume", "0"},
        {"effect_volume", "70"},
        {"drawing", "card"}};
    for (const std::string& before :
         {std::string(), std::string("scale = 5 # mine\r\nscale = 6\r\n"),
          std::string("fullscreen = yes\nbogus line\nmusic_volume = 40")}) {
        std::string text = before;
        for (const auto& [name, value] : chosen)
            text = withSetting(text, name, value);
        Settings back;
        std::vector<std::string> problems;
        parseSettings(text, "x", back, problems);
        EXPECT_TRUE(back.windowed) << before;
        EXPECT_EQ(back.scale, 2) << before;
        EXPECT_EQ(back.soundFont, "/usr/share/sounds/sf2/x.sf2") << before;
        EXPECT_EQ(back.musicVolume, 0) << before;
        EXPECT_EQ(back.effectVolume, 70) << before;
        EXPECT_EQ(back.drawing, "card") << before;
        EXPECT_EQ(problems.size(), before.find("bogus") == std::string::npos ? 0u : 1u) << text;
    }
}

TEST(Settings, AMissingFileChangesNothing)
{
    Settings s;
    std::vector<std::string> problems;
    fs::path dir = scratch();
    loadSettings((dir / "none.ini").string(), s, problems);
    fs::remove_all(dir);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(s.windowed);
    EXPECT_EQ(s.musicVolume, 100);
}

TEST(UserPaths, XdgDirectoriesWinAndRelativeOnesAreIgnored)
{
    EnvVar home("HOME", "/home/p");
    {
        EnvVar config("XDG_CONFIG_HOME", "/cfg");
        EnvVar data("XDG_DATA_HOME", "/dat");
        EXPECT_EQ(settingsPath(), "/cfg/ravmel/settings.ini");
        EXPECT_EQ(userDataDirectory(), "/dat/ravmel");
    }
    EnvVar config("XDG_CONFIG_HOME", "relative/cfg");
    EnvVar data("XDG_DATA_HOME", "");
    EXPECT_EQ(settingsPath(), "/home/p/.config/ravmel/settings.ini");
    EXPECT_EQ(userDataDirectory(), "/home/p/.local/share/ravmel");
}

TEST(UserPaths, SavesStayBesideWritableDataElseGoToTheUsersDataDirectory)
{
    fs::path dir = scratch();
    EnvVar data("XDG_DATA_HOME", (dir / "share").string());
    EXPECT_EQ(chooseSaveDirectory(dir.string()), dir.string());
    fs::path gone = dir / "no-such-pack";
    EXPECT_EQ(chooseSaveDirectory(gone.string()), (dir / "share" / "ravmel").string());
    EXPECT_TRUE(fs::is_directory(dir / "share" / "ravmel")); // made on the way
    if (::geteuid() != 0) {                                  // the superuser may write anywhere
        fs::create_directories(dir / "ro");
        fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(chooseSaveDirectory((dir / "ro").string()), (dir / "share" / "ravmel").string());
        fs::permissions(dir / "ro", fs::perms::owner_all);
    }
    fs::remove_all(dir);
}

TEST(UserPaths, ScreenshotsGoToThePicturesDirectoryWhenThereIsOne)
{
    fs::path dir = scratch();
    EnvVar home("HOME", dir.string());
    EnvVar config("XDG_CONFIG_HOME", (dir / "cfg").string());
    EnvVar pictures("XDG_PICTURES_DIR", "");
    EXPECT_EQ(picturesDirectory("/saves"), "/saves");
    fs::create_directories(dir / "cfg");
    fs::create_directories(dir / "Bilder");
    {
        std::FILE* f = std::fopen((dir / "cfg" / "user-dirs.dirs").c_str(), "w");
        std::fputs("# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(picturesDirectory("/saves"), (dir / "Bilder").string());
    EnvVar set("XDG_PICTURES_DIR", (dir / "cfg").string());
    EXPECT_EQ(picturesDirectory("/saves"), (dir / "cfg").string());
    fs::remove_all(dir);
}

// The SoundFont named in the file gets the check --soundfont gets: only a
// regular file (a symlink to one counts) is kept, anything else is named
// and left to the usual search.
TEST(Settings, ASoundFontThatCannotBeReadIsNamedAndDropped)
{
    fs::path dir = scratch();
    std::FILE* font = std::fopen((dir / "font.sf2").c_str(), "wb");
    std::fputs("RIFF", font);
    std::fclose(font);
    fs::create_symlink(dir / "font.sf2", dir / "link.sf2");
    ASSERT_EQ(::mkfifo((dir / "fifo.sf2").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.sf2");
    fs::create_directory(dir / "folder.sf2");
    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"font.sf2", true},  {"link.sf2", true},    {"fifo.sf2", false},
                 {"zero.sf2", false}, {"folder.sf2", false}, {"missing.sf2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir / c.name).string();
        std::FILE* f = std::fopen((dir / "settings.ini").c_str(), "w");
        std::fprintf(f, "scale = 3\nsoundfont = %s\n", path.c_str());
        std::fclose(f);
        Settings s;
        std::vector<std::string> problems;
        loadSettings((dir / "settings.ini").string(), s, problems);
        EXPECT_EQ(s.scale, 3);
        EXPECT_EQ(s.soundFont, c.kept ? path : "");
        ASSERT_EQ(problems.size(), c.kept ? 0u : 1u);
        if (!c.kept) {
            EXPECT_NE(problems[0].find(quotedForTerminal(path)), std::string::npos) << problems[0];
        }
    }
    fs::remove_all(dir);
}

// A user-dirs.dirs that is a FIFO, a device or a directory counts as missing.
TEST(UserPaths, ASpecialUserDirsFileIsNoPicturesDirectory)
{
    fs::path dir = scratch();
    EnvVar home("HOME", dir.string());
    EnvVar config("XDG_CONFIG_HOME", (dir / "cfg").string());
    EnvVar pictures("XDG_PICTURES_DIR", "");
    fs::create_directories(dir / "cfg");
    fs::path file = dir / "cfg" / "user-dirs.dirs";
    for (int kind = 0; kind < 3; ++kind) {
        fs::remove_all(file);
        if (kind == 0) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        }
        if (kind == 1) fs::create_symlink("/dev/zero", file);
        if (kind == 2) fs::create_directory(file);
        EXPECT_EQ(picturesDirectory("/saves"), "/saves") << kind;
    }
    fs::remove_all(dir);
}

// The README and the manual page name every setting the file takes.
TEST(Settings, TheReadmeAndTheManualNameEverySetting)
{
    auto text = [](const std::string& name) {
        std::ifstream in(std::string(RAVMEL_TEST_DIR) + "/../" + name);
        EXPECT_TRUE(in) << name;
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string readme = text("README.md"), manual = text("dist/ravmel.6");
    // The window's own settings: the options page's first rows, and the
    // SoundFont, which only the file sets.
    std::vector<std::string> names = {"soundfont"};
    for (const ComfortRow& row : comfortRows())
        if (!row.comfort) names.push_back(row.name);
    for (const std::string& name : names) {
        std::string setting = name + " = ";
        EXPECT_NE(readme.find(setting), std::string::npos) << setting;
        EXPECT_NE(manual.find(setting), std::string::npos) << setting;
    }
}

// What reaches the terminal from a settings line: at most 60 characters of a
// name or value, control characters escaped; a line holding a NUL is an error
// (its value would otherwise end at the NUL: "scale = 12\0x" read as 12).
TEST(Settings, MessagesQuoteShortAndEscapedAndANulSpoilsItsLine)
{
    Settings s;
    std::vector<std::string> problems;
    std::string text = "\x1b[31mred\x1b[0m = 1\n" + std::string(100, 'x') + "\xea\xb0\x80 = 2\n" +
                       std::string("scale = 12\0 # and more\n", 23) + "key.\x07 = Enter\n" +
                       "soundfont = /\x9b"
                       "2J\n" +
                       "music_volume = 50\n";
    parseSettings(text, "settings.ini", s, problems);
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(s.musicVolume, 50);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "settings.ini: line 1: unknown setting '\\x1b[31mred\\x1b[0m'");
    EXPECT_EQ(problems[1],
              "settings.ini: line 2: unknown setting '" + std::string(60, 'x') + "...'");
    EXPECT_EQ(problems[2], "settings.ini: line 3: holds a NUL byte; skipped");
    EXPECT_EQ(problems[3], "settings.ini: line 4: unknown key '\\x07'");
    for (const std::string& problem : problems)
        for (char c : problem)
            EXPECT_TRUE(uint8_t(c) >= 0x20 && c != 0x7F) << problem;
    EXPECT_EQ(quotedForTerminal(std::string(59, 'a') + "\xea\xb0\x80\xea\xb0\x80"),
              "'" + std::string(59, 'a') + "\xea\xb0\x80...'"); // never half a character
    EXPECT_EQ(quotedForTerminal("/\xc2\x9b"
                                "2J \xff"),
              "'/\\xc2\\x9b2J \\xff'");
}

// A settings file over its 64 KiB limit: the lines within it count, the line
// the limit cuts and those after it are skipped and said to be.
TEST(Settings, AFileOverTheLimitSaysWhichLinesAreSkipped)
{
    fs::path dir = scratch();
    std::string text = "fullscreen = no\n";
    while (text.size() < 64 * 1024 - 4)
        text += "# filler\n";
    text.resize(64 * 1024 - 4);
    text += "\nscale = 12\nmusic_volume = 7\n"; // "scale = 1" at the limit
    std::ofstream(dir / "settings.ini", std::ios::binary) << text;
    Settings s;
    std::vector<std::string> problems;
    loadSettings((dir / "settings.ini").string(), s, problems);
    EXPECT_TRUE(s.windowed);
    EXPECT_EQ(s.scale, 0);
    EXPECT_EQ(s.musicVolume, 100);
    size_t lines = size_t(std::count(text.begin(), text.begin() + 64 * 1024 - 3, '\n'));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (dir / "settings.ini").string() +
                               ": longer than the 64 KiB a settings file may hold; line " +
                               std::to_string(lines + 1) + " and those after it are skipped");
    fs::remove_all(dir);
}

// user-dirs.dirs read as the shell reads it: the last assignment wins, \"
// unescaped, $HOME only as the leading "$HOME/"; a relative path, or a
// home that is empty or relative, names no folder.
TEST(UserPaths, UserDirsIsReadAsTheShellReadsIt)
{
    const struct {
        const char* text;
        const char* home;
        const char* pictures;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/a", "/home/a/Bilder"},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/h", "/second"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/h", "/h/My \"Shots\""},
        {"  XDG_PICTURES_DIR=/plain/path # comment\n", "/h", "/plain/path"},
        {"XDG_PICTURES_DIR='$HOME/x'\n", "/h", ""}, // no expansion in single quotes
        {"XDG_PICTURES_DIR=\"\\$HOME/x\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=\"$HOMEX/x\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", "/h", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "relative", ""},
        {"XDG_PICTURES_DIR=\"/good\"\nXDG_PICTURES_DIR=\"/open\n", "/h", "/good"},
        {"XDG_PICTURES_DIR=\"/good\"\nXDG_PICTURES_DIR=\"here\"\n", "/h", ""},
        {"# XDG_PICTURES_DIR=\"/no\"\nXDG_MUSIC_DIR=\"/music\"\n", "/h", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picturesFromUserDirsText(c.text, c.home), c.pictures) << c.text << c.home;
}
