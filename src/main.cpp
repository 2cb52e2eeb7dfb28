// main.cpp -- command line, then the shell's main loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "comforts/comforts.h"
#include "core/comfortSettings.h"
#include "core/dataCheck.h"
#include "core/files.h"
#include "core/gameState.h"
#include "core/saveFiles.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// The ranges and defaults in this text are words alone. The checks that hold them are in
// parseFightOption and parseCommandLine, so a limit such as the 1..22 of --foe has to be changed
// in both places.
const char* const USAGE =
    "usage: ravmel [options]\n"
    "  --data DIR         game data directory (default: the working directory if it\n"
    "                     holds game data, else the data/ directory beside the program\n"
    "                     (the built free pack, build/data), else the installed free\n"
    "                     content pack, share/ravmel beside bin/)\n"
    "  --windowed         play in a window instead of full screen\n"
    "  --fullscreen       play full screen even if the settings ask for a window\n"
    "  --scale N          window scale 1..16 (default: the largest that fits the screen)\n"
    "  --soundfont FILE   the General MIDI SoundFont (.sf2) for the music\n"
    "  --music-volume N   music volume 0..100 (default 100)\n"
    "  --effect-volume N  sound effect volume 0..100 (default 100)\n"
    "  --continue N       start from save slot N (0..3: the file save.00N, shown in the\n"
    "                     game as 데이타 N+1) without the title\n"
    "  --restore N        put the backup save.00N.bak back into slot N (the slot it\n"
    "                     replaces becomes the backup), then exit\n"
    "  --check-data [DIR] name every game file missing, unreadable or of the wrong size\n"
    "                     in DIR (default: the data directory), then exit; exit code 1\n"
    "                     when the game cannot be played\n"
    "  --rules            print the game's rules as JSON (who says what under which\n"
    "                     story flags, what items and searches do, the encounter,\n"
    "                     travel and entrance tables) for the data directory, then exit\n"
    "  --fight STATE      fight battles by the game's own battle code with the party of\n"
    "                     a state file (a save, a script's state dump), then exit: one\n"
    "                     line of JSON a battle (won, lost or undecided; rounds; hp lost)\n"
    "    --foe TYPE       the enemies' type 1..22 (enemy.dta's record), needed\n"
    "    --count N        how many of them, 1..4 (default 1)\n"
    "    --runs R         how many battles, 1..1000000 (default 1)\n"
    "    --seed S         where the game's random numbers start, 0..4294967295 (default 1)\n"
    "    --play HOW       the heroes' orders: plain (a blow at the nearest enemy in reach,\n"
    "                     else a step forward; the default) or full (also wakes, heals,\n"
    "                     attack spells, the armour-breaking move and tonics)\n"
    "  --headless         run without a window on a virtual clock (for scripts and tests)\n"
    "  --script FILE      headless: play the keys of a script (implies --headless)\n"
    "  --trace FILE       write a line for every key, frame, sound and message event\n"
    "  --record FILE      record the keys the game sees, for --replay; with --continue\n"
    "                     the recording carries the save it started from\n"
    "  --replay FILE      play a recording back instead of the keyboard\n"
    "  --final-state FILE write the game state (save-file layout) when the run ends\n"
    "  --settings FILE    read (and let the options page write) this settings file\n"
    "                     instead of the usual one; headless runs read one only so\n"
    "  --speech           say every text aloud (speech-dispatcher); L tells where you\n"
    "                     are, Backspace says the last text again\n"
    "  --cue-blocked      a soft click when a step is blocked\n"
    "  --cue-facing       a tone when a gate, a door or a person comes in front\n"
    "  --colour-filter F  show the colours through a filter: off, protan, deutan,\n"
    "                     tritan (corrections for colour blindness) or contrast\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "Files: saves (save.000..save.003, with backups save.00N.bak) and error.txt go to\n"
    "the data directory when it can be written to, else to $XDG_DATA_HOME/ravmel\n"
    "(~/.local/share/ravmel). Settings: $XDG_CONFIG_HOME/ravmel/settings.ini\n"
    "(~/.config/ravmel/settings.ini), lines such as 'fullscreen = no', 'scale = 2',\n"
    "'soundfont = /path/font.sf2', 'music_volume = 80', 'effect_volume = 100',\n"
    "'drawing = window' (auto, the default: the graphics card where one can draw, else\n"
    "straight into the window's pixels; card or window force either); the\n"
    "options above override it. Screenshots (F12) go to $XDG_PICTURES_DIR, else to the\n"
    "save directory.\n"
    "Keys in the game: arrows and Home/End/PgUp/PgDn walk, Space opens the command menu,\n"
    "F1..F8 run the commands, Esc leaves a menu, F10 quits, Alt+Enter toggles full screen,\n"
    "F12 takes a screenshot, holding Tab runs waits and fades four times faster,\n"
    "F9 opens the options page (docs/comforts.md: the comforts, each off by default).\n";

// Returns exit code 2, which main hands on, so a script can tell a refused command line or start
// from the 1 of a failed check or restore. The message goes to stderr and leaves stdout to the
// output that was asked for.
int badUsage(const std::string& message)
{
    std::fprintf(stderr, "ravmel: %s\n(ravmel --help lists the options)\n", message.c_str());
    return 2;
}

// One of the two files is enough, so an incomplete set of game data is still taken as game data.
// With the error_code form a directory that cannot be looked into counts as holding none instead
// of throwing.
bool holdsGameData(const fs::path& dir)
{
    std::error_code ec;
    return fs::exists(dir / "land.til", ec) || fs::exists(dir / "say.txt", ec);
}

// The working directory when it holds game data, else the build's data/
// directory beside the program, else the installed pack (share/ravmel beside
// bin/), else the working directory all the same.
fs::path programPath(const char* argv0)
{
    std::error_code ec;
#ifdef _WIN32
    // The name the program was started by is the fallback here. If the first call gives a path, ec
    // is never touched and stays clear.
    fs::path program = filePath(windowsProgramPath());
    if (program.empty()) program = fs::absolute(filePath(argv0), ec);
#else
    // The link names the real program file even when argv0 is a bare name found through PATH, from
    // which no directory could be worked out.
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // A successful call clears ec again, so the test below judges the last attempt and not the
    // failed link.
    if (ec) program = fs::absolute(argv0, ec);
#endif
    // An empty path means the program's place is unknown; defaultDataDirectory tests for it before
    // it looks beside the program.
    return ec ? fs::path() : program;
}

// The pack installed with the program: share/ravmel beside its bin/.
fs::path installedPack(const char* argv0)
{
    // The first parent_path drops the program's name and the second its bin directory:
    // /usr/bin/game gives /usr and so /usr/share/ravmel.
    return programPath(argv0).parent_path().parent_path() / "share" / "ravmel";
}

// The installed pack is the program's data, never the player's place, even
// where it can be written to (a game run as root).
bool isInstalledPack(const std::string& dir, const char* argv0)
{
    // equivalent compares what the two paths lead to and not their spelling, so a relative path or
    // a symbolic link to the pack is recognised too. An error, as when one of them does not exist,
    // counts as "not the pack".
    std::error_code ec;
    return fs::equivalent(filePath(dir), installedPack(argv0), ec) && !ec;
}

// Tries the places in a fixed order and returns the first that fits. It always returns some
// directory, even one without game data; what is missing there is reported later by main.
std::string defaultDataDirectory(const char* argv0)
{
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec && holdsGameData(cwd)) return pathText(cwd);
    fs::path program = programPath(argv0);
    fs::path beside = program.parent_path() / "data";
    // Being a directory is enough here, while the working directory and the installed pack must
    // also hold one of the files holdsGameData looks for.
    if (!program.empty() && fs::is_directory(beside, ec)) return pathText(beside);
    fs::path installed = installedPack(argv0);
    if (holdsGameData(installed)) return pathText(installed);
    // Both outcomes mean the working directory: "." serves when its path is empty or when ec still
    // holds an error from the lookups above.
    return ec || cwd.empty() ? std::string(".") : pathText(cwd);
}

// Parsing only fills this in; main acts on it afterwards, in its own order. The fields beside
// options are those that main and its helpers use themselves, while options goes to the platform
// layer.
struct CommandLine {
    PlatformOptions options;
    std::string dataDir;
    bool help = false;
    bool version = false;
    // What the command line set, so the settings file fills in only the rest.
    bool windowSet = false, scaleSet = false, musicSet = false, effectsSet = false;
    // -1 means the option was not given. Slot 0 is a real slot, so main and chooseStart test for
    // >= 0.
    int continueSlot = -1;
    int restoreSlot = -1;
    bool checkData = false;
    bool rules = false;     // --rules
    // Empty means no --fight: main uses this as the switch for the fight run, and parseCommandLine
    // uses it to refuse fight options that stand alone.
    std::string fightState; // --fight and its options
    FightRequest fight;
    bool fightOptionSet = false, foeSet = false;
    std::string checkDir;
    std::string settingsFile; // --settings
    // Comforts the command line turns on, over the settings: "speech = on" ...
    std::vector<std::pair<std::string, std::string>> comforts;
};

// A whole number low..high into `out`; false for anything else.
bool wholeNumber(const std::string& text, int low, int high, int& out)
{
    // Parsing must end at the closing zero, so "12x" is refused. Empty text needs its own test,
    // since strtol would return 0 for it with nothing left over. A number too big for long is
    // clamped to the end of its range and then fails the limits. `out` keeps its old value on
    // failure.
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < low || n > high) return false;
    out = static_cast<int>(n);
    return true;
}

// A seed: any 32-bit whole number.
bool seedNumber(const std::string& text, uint32_t& out)
{
    // strtoull takes "-1" and wraps it to a huge number, hence the test for a leading minus. The
    // wide type lets 4294967296 be seen as too large; put straight into 32 bits it would become 0.
    char* end = nullptr;
    unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || n > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(n);
    return true;
}

// The options of --fight; true when `arg` was one of them (`problem` says
// what was wrong with its value).
bool parseFightOption(const std::string& arg, const std::function<bool(std::string&)>& value,
                      CommandLine& line, std::string& problem)
{
    // The result says whether the argument belonged to this group, not whether it was good. A bad
    // value also returns true, with `problem` filled, so the caller has to look at both.
    FightRequest& f = line.fight;
    std::string text;
    if (arg == "--fight") {
        if (!value(line.fightState)) problem = "--fight needs a state file";
        return true;
    }
    // Leaves before `line` is touched, so parseCommandLine can go on comparing the argument with
    // its own options.
    if (arg != "--foe" && arg != "--count" && arg != "--runs" && arg != "--seed" && arg != "--play")
        return false;
    line.fightOptionSet = true;
    // The value is fetched once for all five options, so a missing value and a wrong one end in
    // the same message. With "--count 5" the fetch succeeds, wholeNumber refuses 5 against 1..4,
    // and f.count stays as it was.
    bool ok = value(text);
    if (arg == "--foe") {
        line.foeSet = true;
        if (!ok || !wholeNumber(text, 1, 22, f.enemyType))
            problem = "--foe takes an enemy type 1..22";
    } else if (arg == "--count") {
        if (!ok || !wholeNumber(text, 1, 4, f.count))
            problem = "--count takes a number of enemies 1..4";
    } else if (arg == "--runs") {
        if (!ok || !wholeNumber(text, 1, 1000000, f.runs))
            problem = "--runs takes a number of battles 1..1000000";
    } else if (arg == "--seed") {
        if (!ok || !seedNumber(text, f.seed)) problem = "--seed takes a whole number 0..4294967295";
    } else if (!ok || (text != "plain" && text != "full")) {
        problem = "--play takes plain or full";
    } else {
        f.full = text == "full";
    }
    return true;
}

// Fills `line` from argv; returns an empty string or what was wrong.
std::string parseCommandLine(int argc, char** argv, CommandLine& line)
{
    // Arguments are read from left to right and a later one overwrites an earlier one, so
    // "--windowed --fullscreen" ends in full screen. The first problem ends the parse.
    PlatformOptions& o = line.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Fetches the value that follows an option. It moves the loop's own i, captured by
        // reference, so the value is not read as an option in the next round. An empty argument
        // counts as missing and is not consumed.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            out = argv[++i];
            return true;
        };
        std::string text, problem;
        if (parseFightOption(arg, value, line, problem)) {
            if (!problem.empty()) return problem;
        } else if (arg == "--help" || arg == "-h")
            line.help = true;
        else if (arg == "--version")
            line.version = true;
        else if (arg == "--headless")
            o.headless = true;
        else if (arg == "--windowed")
            o.windowed = line.windowSet = true;
        else if (arg == "--fullscreen") {
            // windowSet records that the command line decided, not which way. Without it
            // applySettingsFile would put the file's choice over --fullscreen.
            o.windowed = false;
            line.windowSet = true;
        } else if (arg == "--rules") {
            line.rules = true;
        } else if (arg == "--check-data") {
            line.checkData = true;
            // The directory is optional, so the next argument is taken only when it does not begin
            // with a dash: "--check-data --windowed" checks the default directory and still reads
            // --windowed.
            if (i + 1 < argc && argv[i + 1][0] != '-') line.checkDir = argv[++i];
        } else if (arg == "--continue" || arg == "--restore") {
            // The reference picks the field to fill, so both options share one range check. The
            // field stays -1 unless the number is accepted.
            int& slot = arg == "--continue" ? line.continueSlot : line.restoreSlot;
            if (!value(text) || !wholeNumber(text, 0, 3, slot))
                return arg + " takes a save slot 0..3";
        } else if (arg == "--music-volume" || arg == "--effect-volume") {
            bool music = arg == "--music-volume";
            if (!value(text) || !wholeNumber(text, 0, 100, music ? o.musicVolume : o.effectVolume))
                return arg + " takes a volume 0..100";
            (music ? line.musicSet : line.effectsSet) = true;
        } else if (arg == "--data") {
            if (!value(line.dataDir)) return "--data needs a directory";
        } else if (arg == "--script") {
            if (!value(o.scriptFile)) return "--script needs a file";
            o.headless = true;
        } else if (arg == "--trace") {
            if (!value(o.traceFile)) return "--trace needs a file";
        } else if (arg == "--record") {
            if (!value(o.recordFile)) return "--record needs a file";
        } else if (arg == "--replay") {
            if (!value(o.replayFile)) return "--replay needs a file";
        } else if (arg == "--speech" || arg == "--cue-blocked" || arg == "--cue-facing") {
            // These are only collected here. main puts them into activeComforts near the end,
            // because reading the settings file or a recording replaces that whole set.
            line.comforts.emplace_back(arg.substr(2) == "speech" ? "speech"
                                       : arg == "--cue-blocked"  ? "cue_blocked"
                                                                 : "cue_facing",
                                       "on");
        } else if (arg == "--colour-filter") {
            // The value is tried on a throwaway set, so the rule for filter names stays in
            // applyComfortSetting and activeComforts is not changed by a refused one.
            ComfortSettings tried;
            if (!value(text) || !applyComfortSetting("colour_filter", text, tried).empty())
                return "--colour-filter takes off, protan, deutan, tritan or contrast";
            line.comforts.emplace_back("colour_filter", text);
        } else if (arg == "--settings") {
            if (!value(line.settingsFile)) return "--settings needs a file";
        } else if (arg == "--final-state") {
            if (!value(o.finalStateFile)) return "--final-state needs a file";
        } else if (arg == "--soundfont") {
            if (!value(o.soundFont)) return "--soundfont needs a file";
            // Checked at once so that a mistyped path ends the run here with a usage error. A
            // SoundFont named in the settings file does not pass this test.
            std::error_code ec;
            if (!fs::is_regular_file(filePath(o.soundFont), ec))
                return "cannot read the SoundFont '" + o.soundFont + "'";
        } else if (arg == "--scale") {
            if (!value(text)) return "--scale needs a number";
            if (!wholeNumber(text, 1, 16, o.scale))
                return "--scale takes a whole number 1..16, not '" + text + "'";
            // Giving a scale also asks for a window, even after an earlier --fullscreen. In
            // "--scale 2 --fullscreen" the later option wins and the scale of 2 is merely kept.
            o.windowed = line.windowSet = line.scaleSet = true;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    // Checks between options wait until the loop is over, so their order on the command line does
    // not matter: --foe may stand before --fight.
    if (line.fightOptionSet && line.fightState.empty())
        return "--foe, --count, --runs, --seed and --play go with --fight STATE";
    if (!line.fightState.empty() && !line.foeSet) return "--fight needs --foe TYPE";
    if (!o.recordFile.empty() && o.recordFile == o.replayFile)
        return "--record and --replay name the same file";
    // chooseStart relies on this: its replay part would otherwise replace the start that its
    // --continue part had just set.
    if (line.continueSlot >= 0 && !o.replayFile.empty())
        return "--continue and --replay both say where the game starts";
    return "";
}

// The settings file fills in what the command line left open. A headless
// run ignores it (unless --settings names one), so scripted runs are the
// same on every machine. Returns the file the options page writes to.
std::string applySettingsFile(CommandLine& line)
{
    PlatformOptions& o = line.options;
    // The empty path goes on through main to startComforts and stands for "no settings file".
    // activeComforts is left as it was.
    if (o.headless && line.settingsFile.empty()) return "";
    std::string path = line.settingsFile.empty() ? settingsPath() : line.settingsFile;
    Settings settings;
    std::vector<std::string> problems;
    loadSettings(path, settings, problems);
    // Problems in the file are told and the run goes on; they never become a usage error.
    for (const std::string& problem : problems)
        std::fprintf(stderr, "ravmel: %s\n", problem.c_str());
    if (!line.windowSet) o.windowed = settings.windowed;
    if (!line.scaleSet) o.scale = settings.scale;
    // No flag is needed here, as an empty name already means the command line gave none. The
    // numbers need theirs because a volume of 100 may be a default or a choice.
    if (o.soundFont.empty()) o.soundFont = settings.soundFont;
    if (!line.musicSet) o.musicVolume = settings.musicVolume;
    if (!line.effectsSet) o.effectVolume = settings.effectVolume;
    // No command-line option sets the drawing mode, so the file's value is taken without a test.
    o.drawing = settings.drawing;
    // This replaces the whole set, so whatever is to stand over the file's comforts has to be
    // written after this call, as showRunSettings and the end of main do.
    activeComforts = settings.comforts;
    return path;
}

// The page shows the window's settings as this run has them (the command
// line over the file), headless too.
void showRunSettings(const PlatformOptions& o)
{
    // A reference, so the lines below write into activeComforts itself. Called before
    // applySettingsFile, these entries would be lost when that function assigns the set anew.
    auto& shown = activeComforts.values;
    // The option stores "windowed" and the page shows "fullscreen", so the sense is turned round.
    shown["fullscreen"] = o.windowed ? "no" : "yes";
    shown["scale"] = std::to_string(o.scale);
    shown["music_volume"] = std::to_string(o.musicVolume);
    shown["effect_volume"] = std::to_string(o.effectVolume);
    shown["drawing"] = o.drawing;
}

// Marks the line of a recording's comforts text that holds the quick save in hex.
// takeRecordedComforts both writes and searches for this exact text, so with another spelling the
// quick saves in existing recordings would no longer be found.
constexpr const char* QUICK_LINE = "save.quick = ";

// Writes two digits for each byte, the high half first: 0x3f becomes "3f". The digits must stay
// lower case, because bytesOfHex counts letters from 'a'.
std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

// The reverse of hexOf, without a check of the characters, so it is meant for text hexOf wrote.
// "3f" gives 3 << 4 | 15, which is 63. A single digit left at the end is dropped, and empty text
// gives no bytes.
std::vector<uint8_t> bytesOfHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(digit(hex[i]) << 4 | digit(hex[i + 1])));
    return out;
}

// A replay takes the comforts its recording carries (none from a recording
// made before there were any) and writes no settings; a recording carries
// the comforts in force, with the quick save it may load.
void takeRecordedComforts(CommandLine& line, std::string& settingsFile)
{
    // The replay part comes before the recording part, so a recording made while replaying is
    // written from the comforts the replay brought in and not from this machine's settings.
    PlatformOptions& o = line.options;
    if (!o.replayFile.empty()) {
        std::vector<uint8_t> state;
        bool has = false;
        std::string text, error;
        if (platformRecordingHeader(o.replayFile, state, has, text, error)) {
            // The carried set replaces the active one, except for the entries that
            // isComfortSetting does not count as comforts: those keep the values of this run.
            ComfortSettings carried = parseComforts(text);
            for (const auto& [name, value] : activeComforts.values)
                if (!isComfortSetting(name)) carried.values[name] = value;
            activeComforts = carried;
            // A recording without comforts switches the offer off, and the test further down then
            // keeps a new recording made from it without them as well.
            comfortsOffered = has;
            // The hex runs from behind the 13 characters of the marker to the end of its line.
            // With the marker at 40 and the line's end at 57, the length is 57 - 40 - 13 = 4
            // digits, or two bytes. If no line end follows, the length is huge and substr stops at
            // the end of the text.
            size_t at = text.find(QUICK_LINE);
            std::string hex = at == std::string::npos
                                  ? ""
                                  : text.substr(at + std::strlen(QUICK_LINE),
                                                text.find('\n', at) - at - std::strlen(QUICK_LINE));
            // Also called when the recording has no quick save, then with no bytes.
            setReplayQuickState(bytesOfHex(hex), true);
        }
        settingsFile.clear();
    }
    if (!o.recordFile.empty() && comfortsOffered) {
        o.recordComforts = true;
        o.recordComfortsText = formatComforts(activeComforts);
        std::vector<uint8_t> quick = quickStateForRecording();
        if (!quick.empty()) o.recordComfortsText += QUICK_LINE + hexOf(quick) + "\n";
    }
}

// --fight: the battles of a state file's party, by the game's battle code.
int fight(const CommandLine& line)
{
    // The file is read and checked before any battle starts, since runFights is handed the raw
    // image. A wrong file is treated as a usage error, exit code 2.
    std::vector<uint8_t> image;
    if (!readStateImage(line.fightState, image) || !isValidStateImage(image.data(), image.size()))
        return badUsage("--fight: " + line.fightState + " is not a game state (a save file's " +
                        std::to_string(GAME_STATE_SIZE) + " bytes)");
    return runFights(image, line.fight);
}

// Prints its findings to stdout, as they are what the user asked for, and returns the exit code
// for main.
int checkData(const std::string& dir)
{
    std::error_code ec;
    if (!fs::is_directory(filePath(dir), ec)) {
        std::printf("%s: no such directory\n", dir.c_str());
        return 1;
    }
    DataCheckResult result = checkDataDirectory(dir);
    if (result.noGameFiles) {
        // Not a broken pack but none at all: one line, not every name.
        std::printf("%s: no game files; the game cannot be played\n", dir.c_str());
        return 1;
    }
    // Listed problems do not decide the exit code: a directory with some of them still gives 0 as
    // long as the result says it is playable.
    for (const std::string& problem : result.problems)
        std::printf("%s\n", problem.c_str());
    std::printf("%s: %s; %s\n", dir.c_str(),
                result.freePack ? "the free content pack" : "not the free content pack",
                result.playable ? "the game can be played" : "the game cannot be played");
    return result.playable ? 0 : 1;
}

// Puts "save.00N.bak" back as slot N; the slot it replaces becomes the
// backup, so nothing is lost and a second --restore undoes the first.
int restoreSlot(int slot)
{
    // The paths are built here for the messages alone; restoreBackup is given just the slot
    // number.
    std::string path = saveSlotPath(slot), backup = path + ".bak", label = slotLabel(slot);
    switch (restoreBackup(slot)) {
    case RestoreResult::DONE:
        std::printf("%s restored from its backup %s\n", label.c_str(), backup.c_str());
        return 0;
    case RestoreResult::NO_BACKUP:
        std::fprintf(stderr, "ravmel: %s: its backup %s is missing or not a valid save\n",
                     label.c_str(), backup.c_str());
        return 1;
    // Leaves the switch for the failure message below it, so every outcome ends in a message and
    // an exit code.
    case RestoreResult::FAILED: break;
    }
    std::fprintf(stderr, "ravmel: cannot restore %s: %s and %s are as they were\n", label.c_str(),
                 path.c_str(), backup.c_str());
    return 1;
}

// Where the game begins: a saved slot, or the state a replay carries.
std::string chooseStart(CommandLine& line)
{
    // Returns an empty string when the start is settled, else the message main shows. With neither
    // option given it sets nothing.
    PlatformOptions& o = line.options;
    if (line.continueSlot >= 0) {
        std::vector<uint8_t> bytes;
        std::string path = saveSlotPath(line.continueSlot);
        if (!readStateImage(path, bytes) || !setStartingState(bytes.data(), bytes.size()))
            return "--continue " + std::to_string(line.continueSlot) + ": " +
                   slotLabel(line.continueSlot) + " holds no valid save (" + path + ")";
        // The start is handed to the recorder as well, since the keys of a recording make sense
        // only from the state they were played in.
        o.recordStart = bytes;
    }
    if (!o.replayFile.empty()) {
        std::vector<uint8_t> carried;
        std::string error;
        if (!platformRecordingStart(o.replayFile, carried, error)) return error;
        // An empty state is no error: the recording did not start from a save, and no starting
        // state is set.
        if (!carried.empty() && !setStartingState(carried.data(), carried.size()))
            return o.replayFile + ": the save it carries is not valid";
        // A recording of a recording starts where the first one did.
        o.recordStart = carried;
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    platformCatchSignals();
    CommandLine line;
    // A program linked without a window runs every game headless.
    line.options.headless = !platformOffersWindow();
    // Parsing can switch headless on but never off, so the value set above from
    // platformOffersWindow stays in force even with --windowed.
    std::string problem = parseCommandLine(argc, argv, line);
    if (!problem.empty()) return badUsage(problem);
    // Help and version are answered before any directory is looked at, so they work without game
    // data. A mistake elsewhere on the command line is still reported first.
    if (line.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("ravmel %s\n", RAVMEL_VERSION);
        return 0;
    }
    // Only a directory named with --data has to exist; the one defaultDataDirectory finds is used
    // as it is.
    std::error_code ec;
    if (!line.dataDir.empty() && !fs::is_directory(filePath(line.dataDir), ec))
        return badUsage("no data directory '" + line.dataDir + "'");
    std::string dataDir = line.dataDir.empty() ? defaultDataDirectory(argv[0]) : line.dataDir;
    // The tasks that end the program are tried in a fixed order, so with several given the first
    // one here is run: the check, then the fight, the rules and the restore.
    if (line.checkData) return checkData(line.checkDir.empty() ? dataDir : line.checkDir);
    setDataDirectory(dataDir);
    if (!line.fightState.empty()) return fight(line);
    if (line.rules) {
        std::fputs(rulesAsJson().c_str(), stdout);
        // Output may still wait in the buffer when fputs returns. Flushing here lets a full disk
        // or a broken pipe show in the exit code.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    std::string saves = chooseSaveDirectory(dataDir, isInstalledPack(dataDir, argv[0]));
    if (!saves.empty()) setSaveDirectory(saves);
    // Runs once the save directory is settled, and before --restore or --continue touches a slot,
    // so both find the files as a finished restore leaves them.
    for (const std::string& done : finishInterruptedRestores())
        std::fprintf(stderr, "ravmel: %s\n", done.c_str());
    if (line.restoreSlot >= 0) return restoreSlot(line.restoreSlot);
    // The game plays whatever is there as the rules say; the player learns
    // at once what is missing instead of meeting it as a wrong game.
    std::string dataProblems = dataProblemsLine(dataDir, checkDataDirectory(dataDir));
    if (!dataProblems.empty()) std::fprintf(stderr, "ravmel: %s\n", dataProblems.c_str());
    // The order of the next steps matters: the file fills the gaps in the options, showRunSettings
    // copies the outcome, and platformCheckOptions then judges the final values, those from the
    // file included.
    std::string settingsFile = applySettingsFile(line);
    showRunSettings(line.options);
    line.options.screenshotDir = picturesDirectory(saveDirectory());
    if (!platformCheckOptions(line.options, problem)) return badUsage(problem);
    // Needs the save directory set above, because --continue reads its slot through saveSlotPath.
    problem = chooseStart(line);
    if (!problem.empty()) return badUsage(problem);
    takeRecordedComforts(line, settingsFile);
    // Written last, so --speech or a colour filter on the command line wins over both the settings
    // file and the comforts a replay brought in.
    for (const auto& [name, value] : line.comforts)
        activeComforts.values[name] = value;
    startComforts(settingsFile);

    // A display that cannot be set up is not the end here: the shell's own
    // display set-up sees it, writes "error.txt" and quits.
    std::string error;
    // `error` is printed and the program goes on to the main loop; the return value is not kept.
    if (!platformInit(line.options, error)) std::fprintf(stderr, "ravmel: %s\n", error.c_str());
    startSpeechIfOn();
    // An exit code other than 0 from the main loop is kept to the end; a failed shutdown turns
    // just a 0 into 1.
    int code = runMainLoop();
    stopComforts();
    // A recording (or state, or trace) that could not be written is no
    // success, even though the game itself ended well.
    if (!platformShutdown() && code == 0) code = 1;
    return code;
}
