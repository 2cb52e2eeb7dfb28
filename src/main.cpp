// main.cpp -- command line, backend choice, then the shell's main loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/backend.h"
#include "platform/platform.h"
#include "shell/files.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

const char* const USAGE =
    "usage: ravmel [options]\n"
    "  --data DIR         game data directory (default: the working directory if it\n"
    "                     holds game data, else the data/ directory beside the program)\n"
    "  --windowed         play in a window instead of full screen\n"
    "  --scale N          window scale (default: the largest that fits the screen)\n"
    "  --headless         run without a window on a virtual clock (for scripts and tests)\n"
    "  --script FILE      headless: play the keys of a script (implies --headless)\n"
    "  --trace FILE       write a line for every key, frame, sound and message event\n"
    "  --record FILE      record the keys the game sees, for --replay\n"
    "  --replay FILE      play a recording back instead of the keyboard\n"
    "  --final-state FILE write the game state (save-file layout) when the run ends\n"
    "  --soundfont FILE   the General MIDI SoundFont (.sf2) for the music\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "Keys in the game: arrows and Home/End/PgUp/PgDn walk, Space opens the command menu,\n"
    "F1..F8 run the commands, Esc leaves a menu, F10 quits, Alt+Enter toggles full screen.\n";

int badUsage(const std::string& message)
{
    std::fprintf(stderr, "ravmel: %s\n(ravmel --help lists the options)\n", message.c_str());
    return 2;
}

bool holdsGameData(const fs::path& dir)
{
    std::error_code ec;
    return fs::exists(dir / "land.til", ec) || fs::exists(dir / "say.txt", ec);
}

// The working directory when it holds game data, else the build's data/
// directory beside the program, else the working directory all the same.
std::string defaultDataDirectory(const char* argv0)
{
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec && holdsGameData(cwd)) return cwd.string();
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) program = fs::absolute(argv0, ec);
    fs::path beside = program.parent_path() / "data";
    if (!ec && fs::is_directory(beside, ec)) return beside.string();
    return ec || cwd.empty() ? std::string(".") : cwd.string();
}

struct CommandLine {
    PlatformOptions options;
    std::string dataDir;
    bool help = false;
    bool version = false;
};

// Fills `line` from argv; returns an empty string or what was wrong.
std::string parseCommandLine(int argc, char** argv, CommandLine& line)
{
    PlatformOptions& o = line.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h")
            line.help = true;
        else if (arg == "--version")
            line.version = true;
        else if (arg == "--headless")
            o.headless = true;
        else if (arg == "--windowed")
            o.windowed = true;
        else if (arg == "--data") {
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
        } else if (arg == "--final-state") {
            if (!value(o.finalStateFile)) return "--final-state needs a file";
        } else if (arg == "--soundfont") {
            if (!value(o.soundFont)) return "--soundfont needs a file";
            std::error_code ec;
            if (!fs::is_regular_file(o.soundFont, ec))
                return "cannot read the SoundFont '" + o.soundFont + "'";
        } else if (arg == "--scale") {
            if (!value(text)) return "--scale needs a number";
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            if (*end != '\0' || n < 1 || n > 16)
                return "--scale takes a whole number 1..16, not '" + text + "'";
            o.scale = static_cast<int>(n);
            o.windowed = true;
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (!o.recordFile.empty() && o.recordFile == o.replayFile)
        return "--record and --replay name the same file";
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine line;
#ifdef RAVMEL_FORCE_HEADLESS
    line.options.headless = true;
#endif
    std::string problem = parseCommandLine(argc, argv, line);
    if (!problem.empty()) return badUsage(problem);
    if (line.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("ravmel %s\n", RAVMEL_VERSION);
        return 0;
    }
    std::error_code ec;
    if (!line.dataDir.empty() && !fs::is_directory(line.dataDir, ec))
        return badUsage("no data directory '" + line.dataDir + "'");
    setDataDirectory(line.dataDir.empty() ? defaultDataDirectory(argv[0]) : line.dataDir);
    if (!platformCheckOptions(line.options, problem)) return badUsage(problem);

    // A display that cannot be set up is not the end here: the shell's own
    // display set-up sees it, writes "error.txt" and quits.
    std::string error;
    if (!platformInit(line.options, error)) std::fprintf(stderr, "ravmel: %s\n", error.c_str());
    int code = runMainLoop();
    platformShutdown();
    return code;
}
