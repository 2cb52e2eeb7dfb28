// settings.cpp -- the player's settings file and the directories for saves and pictures.
#include "core/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/files.h"

namespace {

namespace fs = std::filesystem;

// Both files are a few lines; more than this is not a settings file.
constexpr size_t TEXT_FILE_LIMIT = 64 * 1024;

// A settings file that is missing or not a regular file (a FIFO, a
// device, a directory) counts as missing; a longer one is read to the limit.
bool readTextFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, TEXT_FILE_LIMIT)) return false;
    text.assign(bytes.begin(), bytes.end());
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
        return "unknown setting '" + name + "'";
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
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string picturesFromUserDirs()
{
    std::string text;
    readTextFile(homeBased("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs", text);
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

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::string picturesFromUserDirsText(const std::string& text, const std::string& home)
{
    std::istringstream in(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value;
    }
    return "";
}

void loadSettings(const std::string& path, Settings& settings, std::vector<std::string>& problems)
{
    std::string text;
    if (!readTextFile(path, text)) return;
    parseSettings(text, path, settings, problems);
    // Checked as --soundfont is: a file the music cannot load from (missing,
    // a directory, a FIFO, a device) is dropped for the usual search.
    std::error_code ec;
    if (!settings.soundFont.empty() && !fs::is_regular_file(settings.soundFont, ec)) {
        problems.push_back(path + ": cannot read the SoundFont '" + settings.soundFont +
                           "'; looking in the usual places instead");
        settings.soundFont.clear();
    }
}

std::string formatSettings(const Settings& s)
{
    return "fullscreen = " + std::string(s.windowed ? "no" : "yes") +
           "\nscale = " + std::to_string(s.scale) + "\nsoundfont = " + s.soundFont +
           "\nmusic_volume = " + std::to_string(s.musicVolume) +
           "\neffect_volume = " + std::to_string(s.effectVolume) + "\ndrawing = " + s.drawing +
           "\n";
}

std::string settingsPath()
{
    return homeBased("XDG_CONFIG_HOME", ".config") + "/ravmel/settings.ini";
}

std::string userDataDirectory()
{
    return homeBased("XDG_DATA_HOME", ".local/share") + "/ravmel";
}

std::string chooseSaveDirectory(const std::string& dataDir, bool installed)
{
    if (!installed && writableDirectory(dataDir.empty() ? "." : dataDir)) return dataDir;
    std::string user = userDataDirectory();
    std::error_code ec;
    fs::create_directories(user, ec);
    return writableDirectory(user) || installed ? user : "";
}

std::string picturesDirectory(const std::string& fallback)
{
    const char* set = std::getenv("XDG_PICTURES_DIR");
    std::string dir = set && set[0] == '/' ? set : picturesFromUserDirs();
    return !dir.empty() && writableDirectory(dir) ? dir : fallback;
}
