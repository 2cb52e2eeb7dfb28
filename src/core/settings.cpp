// settings.cpp -- the player's settings file and the directories for saves and pictures.
#include "core/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/files.h"
#include "core/text.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Both files are a few lines; more than this is not a settings file.
constexpr size_t TEXT_FILE_LIMIT = 64 * 1024;

// A settings file that is missing or not a regular file (a FIFO, a
// device, a directory) counts as missing. Of a longer one only the whole
// lines within the limit are read (`cut` is then set): a line cut at the
// limit would read as another value ("scale = 12" as "scale = 1").
bool readTextFile(const std::string& path, std::string& text, bool& cut)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, TEXT_FILE_LIMIT + 1)) return false;
    cut = bytes.size() > TEXT_FILE_LIMIT;
    text.assign(bytes.begin(), bytes.end());
    if (cut) text.erase(text.find_last_of('\n', TEXT_FILE_LIMIT - 1) + 1);
    return true;
}

std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool parseNumber(const std::string& text, int low, int high, int& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || n < low || n > high) return false;
    out = static_cast<int>(n);
    return true;
}

bool parseBool(const std::string& text, bool& out)
{
    if (text == "yes" || text == "true" || text == "on" || text == "1") return out = true, true;
    if (text == "no" || text == "false" || text == "off" || text == "0") return out = false, true;
    return false;
}

// One setting; an empty string when it was taken, else what was wrong.
std::string applySetting(const std::string& name, const std::string& value, Settings& s)
{
    if (name == "fullscreen") {
        bool full;
        if (!parseBool(value, full)) return "fullscreen takes yes or no";
        s.windowed = !full;
    } else if (name == "scale") {
        if (!parseNumber(value, 0, 16, s.scale)) return "scale takes a whole number 0..16";
    } else if (name == "soundfont") {
        s.soundFont = value;
    } else if (name == "music_volume") {
        if (!parseNumber(value, 0, 100, s.musicVolume)) return "music_volume takes 0..100";
    } else if (name == "drawing") {
        if (value != "auto" && value != "card" && value != "window")
            return "drawing takes auto, card or window";
        s.drawing = value;
    } else if (name == "effect_volume") {
        if (!parseNumber(value, 0, 100, s.effectVolume)) return "effect_volume takes 0..100";
    } else if (isComfortSetting(name)) {
        return applyComfortSetting(name, value, s.comforts);
    } else {
        return "unknown setting " + quotedForTerminal(name);
    }
    return "";
}

std::string homeBased(const char* variable, const char* underHome)
{
    const char* set = std::getenv(variable);
    if (set && set[0] == '/') return set; // relative values are to be ignored
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + underHome;
}

bool writableDirectory(const std::string& dir)
{
    std::error_code ec;
    if (!fs::is_directory(filePath(dir), ec)) return false;
#ifdef _WIN32
    // Windows' access() sees only the read-only attribute, not who may write
    // (Program Files): a file made and removed again tells.
    std::string probe = dir + "\\ravmel-probe.tmp";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
#else
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

#ifdef _WIN32
// %APPDATA%\ravmel, where the settings and (when the data folder is not
// writable) the saves live.
std::string appDataRavmel()
{
    std::string appData = windowsAppDataFolder();
    return (appData.empty() ? std::string(".") : appData) + "\\ravmel";
}
#endif

[[maybe_unused]] std::string picturesFromUserDirs() // not on Windows
{
    std::string text;
    bool cut = false;
    readTextFile(homeBased("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs", text, cut);
    const char* home = std::getenv("HOME");
    return picturesFromUserDirsText(text, home ? home : "");
}

} // namespace

void parseSettings(const std::string& text, const std::string& fileName, Settings& settings,
                   std::vector<std::string>& problems)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line = line.substr(3);
        // A NUL would end the value early for every reader that stops at one.
        if (line.find('\0') != std::string::npos) {
            problems.push_back(fileName + ": line " + std::to_string(number) +
                               ": holds a NUL byte; skipped");
            continue;
        }
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string problem =
            eq == std::string::npos
                ? "expected 'name = value'"
                : applySetting(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), settings);
        if (!problem.empty())
            problems.push_back(fileName + ": line " + std::to_string(number) + ": " + problem);
    }
}

namespace {

// The value of one shell assignment as the shell reads it: double quotes
// (inside which a backslash escapes " \\ $ and `), single quotes, and
// backslashes outside quotes; an unquoted space ends it. False for a value
// the shell would refuse (a quote left open). `homeLead` tells whether it
// starts with an unquoted-by-backslash "$HOME/", the one expansion the
// file's format allows; that lead is left out of `value`.
bool shellValue(const std::string& text, std::string& value, bool& homeLead)
{
    value.clear();
    homeLead = false;
    size_t at = 0;
    char quote = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (at == 0 || (at == 1 && quote == '"' && value.empty())) {
            if (text.compare(at, 6, "$HOME/") == 0 && quote != '\'') {
                homeLead = true;
                at += 5;
                continue;
            }
        }
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                value += c;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else if (c == '\\' && at + 1 < text.size() && std::strchr("\"\\$`", text[at + 1]))
                value += text[++at];
            else
                value += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\' && at + 1 < text.size()) {
            value += text[++at];
        } else if (c == ' ' || c == '\t' || c == ';') {
            break;
        } else {
            value += c;
        }
    }
    return quote == 0;
}

} // namespace

// The XDG_PICTURES_DIR assignment of user-dirs.dirs, read as the shell reads
// the file: the last one wins; its value is an absolute path or one under
// "$HOME/". A relative path, or "$HOME/..." with no absolute home, names no
// folder, so a screenshot never lands in the working directory.
std::string picturesFromUserDirsText(const std::string& text, const std::string& home)
{
    std::istringstream in(text);
    std::string line, found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value;
        bool homeLead = false;
        if (!shellValue(line.substr(start + key.size()), value, homeLead)) continue;
        if (homeLead) value = home.empty() || home[0] != '/' ? "" : home + "/" + value;
        found = !value.empty() && value[0] == '/' ? value : "";
    }
    return found;
}

void loadSettings(const std::string& path, Settings& settings, std::vector<std::string>& problems)
{
    std::string text;
    bool cut = false;
    if (!readTextFile(path, text, cut)) return;
    parseSettings(text, path, settings, problems);
    if (cut) {
        size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
        problems.push_back(path + ": longer than the 64 KiB a settings file may hold; line " +
                           std::to_string(lines + 1) + " and those after it are skipped");
    }
    // Checked as --soundfont is: a file the music cannot load from (missing,
    // a directory, a FIFO, a device) is dropped for the usual search.
    std::error_code ec;
    if (!settings.soundFont.empty() && !fs::is_regular_file(filePath(settings.soundFont), ec)) {
        problems.push_back(path + ": cannot read the SoundFont " +
                           quotedForTerminal(settings.soundFont) +
                           "; looking in the usual places instead");
        settings.soundFont.clear();
    }
}

std::string settingsPath()
{
#ifdef _WIN32
    return appDataRavmel() + "\\settings.ini";
#else
    return homeBased("XDG_CONFIG_HOME", ".config") + "/ravmel/settings.ini";
#endif
}

std::string userDataDirectory()
{
#ifdef _WIN32
    return appDataRavmel();
#else
    return homeBased("XDG_DATA_HOME", ".local/share") + "/ravmel";
#endif
}

std::string chooseSaveDirectory(const std::string& dataDir, bool installed)
{
    if (!installed && writableDirectory(dataDir.empty() ? "." : dataDir)) return dataDir;
    std::string user = userDataDirectory();
    std::error_code ec;
    fs::create_directories(filePath(user), ec);
    return writableDirectory(user) || installed ? user : "";
}

std::string picturesDirectory(const std::string& fallback)
{
#ifdef _WIN32
    std::string dir = windowsPicturesFolder();
#else
    const char* set = std::getenv("XDG_PICTURES_DIR");
    std::string dir = set && set[0] == '/' ? set : picturesFromUserDirs();
#endif
    return !dir.empty() && writableDirectory(dir) ? dir : fallback;
}
