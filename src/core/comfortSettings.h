// comfortSettings.h -- the comforts beyond the rules: their settings, their
// rows on the options page, the key bindings, and the settings file rewritten.
//
// Every comfort is off until the player turns it on; with none on, nothing
// of them runs and the game is the rules' own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

// One row of the options page: a setting of settings.ini, the values it
// takes (Left and Right step through them), what it is called and what it
// changes. A new comfort is one more row of this table.
struct ComfortRow {
    const char* name;      // in settings.ini
    const char* values;    // "no|yes", "2|4|8" ...
    const char* byDefault; // what it is without a line in the file
    const char* label;     // Korean (UTF-8 source)
    const char* labelEnglish;
    const char* help; // one line: what it changes compared with the rules
    const char* helpEnglish;
    bool comfort; // false for the window's own settings (volumes, scale ...)
};

const std::vector<ComfortRow>& comfortRows();
const ComfortRow* findComfortRow(const std::string& name);
std::vector<std::string> comfortRowValues(const ComfortRow& row);

// The comforts in force: every comfort row's value and the key.* and pad.*
// bindings, as written in the file (names as in settings.ini).
struct ComfortSettings {
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> keys; // "up" -> "Up, Kp8, W"
    std::map<std::string, std::string> pads; // "a" -> "Enter"
};

// The comforts of this run (all off until main sets them).
extern ComfortSettings activeComforts;
// False for a replay of a recording made before there were comforts: then
// not even the options page opens, so the recording plays as it was made.
extern bool comfortsOffered;
// The value of a setting in activeComforts, else its default.
std::string comfortValue(const std::string& name);
// A comfort switch ("no|yes") that is on.
bool comfortOn(const std::string& name);
// True when the player chose English for the comforts' own texts.
bool comfortsInEnglish();

// Settings beyond the window's own: true for a name this file deals with.
bool isComfortSetting(const std::string& name);
// Takes one "name = value" into `comforts`; "" when taken, else the problem
// (the setting is then left as it was).
std::string applyComfortSetting(const std::string& name, const std::string& value,
                                ComfortSettings& comforts);
// The comforts as "name = value" lines (those not at their default), for the
// header of a recording; parsed back with applyComfortSetting line by line.
std::string formatComforts(const ComfortSettings& comforts);
ComfortSettings parseComforts(const std::string& text);

// The keys as the window is to give them: false with the problem when the
// bindings would leave no key for Enter, Esc or an arrow.
bool buildPlatformComforts(const ComfortSettings& comforts, PlatformComforts& out,
                           std::string& problem);
// "Up, Kp8" -> the codes; false with the problem for an unknown name.
bool parseKeyList(const std::string& text, std::vector<int>& codes, std::string& problem);
// The physical keys that give a game code now, as a settings value ("Up, Kp8").
std::string keysGiving(const ComfortSettings& comforts, int code);

// A settings file's text with `name` set to `value`: the first line that
// sets it is changed in place (its comment kept), any later ones removed,
// and a new setting goes at the end; comments, blank and unknown lines stay
// exactly as they were. An empty value removes the setting.
std::string withSetting(const std::string& fileText, const std::string& name,
                        const std::string& value);
// Sets one line of the settings file at `path` (made, with its directory,
// when missing), written safely; false when it could not be written.
bool writeSettingLine(const std::string& path, const std::string& name, const std::string& value);
