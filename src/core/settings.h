// settings.h -- the player's settings file and where the player's files go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/comfortSettings.h"

// What the settings file can set; the command line overrides each.
struct Settings {
    bool windowed = false; // full screen unless set
    int scale = 0;         // 0: the largest whole scale that fits
    std::string soundFont; // "" searches the usual places
    int musicVolume = 100; // 0..100
    int effectVolume = 100;
    // Who draws the window: "auto" (the graphics card where one can draw,
    // else straight into the window's pixels), "card" or "window".
    std::string drawing = "auto";
    // The comforts (options page, bindings ...), each off unless set.
    ComfortSettings comforts;
};

// Reads "name = value" lines ('#' starts a comment). A line that cannot be
// understood is skipped with a message in `problems` ("settings.ini: line 3:
// ..."); the other lines still count, so a typo never stops the game.
void parseSettings(const std::string& text, const std::string& fileName, Settings& settings,
                   std::vector<std::string>& problems);
// Loads the file if it exists; a missing file is no problem. A SoundFont
// that is not a readable regular file is dropped (with a problem line), so
// the music looks in the usual places.
void loadSettings(const std::string& path, Settings& settings, std::vector<std::string>& problems);

// The pictures directory a user-dirs.dirs text names ("$HOME/..." with
// `home` put in), or "" when it names none.
std::string picturesFromUserDirsText(const std::string& text, const std::string& home);

// $XDG_CONFIG_HOME/ravmel/settings.ini (default ~/.config).
std::string settingsPath();
// $XDG_DATA_HOME/ravmel (default ~/.local/share/ravmel).
std::string userDataDirectory();
// Where saves and "error.txt" go: the data directory when it can be written
// to and is not an installed pack (`installed`), else the user's data
// directory (created when missing). Empty when the data directory is to be
// kept; an installed pack never is, even when no other can be used.
std::string chooseSaveDirectory(const std::string& dataDir, bool installed = false);
// $XDG_PICTURES_DIR (also from ~/.config/user-dirs.dirs) when it exists, else `fallback`.
std::string picturesDirectory(const std::string& fallback);
