// comfortSettings.cpp -- the comforts' settings, their page rows, the key bindings, the file
// writer.
#include "core/comfortSettings.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/files.h"
#include "core/text.h"

// Settings arrive as text pairs, are checked against the ROWS table or the key names by
// applyComfortSetting, and rest as strings in a ComfortSettings. comfortValue and its helpers read
// the shared activeComforts, with the table's default for what is not set. buildPlatformComforts
// turns the bindings into lookup tables for the window, and applyComfortSetting runs it on a trial
// copy before it takes a binding. formatComforts and parseComforts carry settings through a text
// and back. withSetting and writeSettingLine edit the settings file as plain text: they neither
// check the value nor touch activeComforts, so the caller does both.
ComfortSettings activeComforts;
bool comfortsOffered = true;

namespace {

namespace fs = std::filesystem;

// The options page, top to bottom. The window's own settings come first;
// they take effect at the next start (the window and the sound are opened
// once). Every comfort after them is off by default.
const std::vector<ComfortRow> ROWS = {
    {"music_volume", "0|10|20|30|40|50|60|70|80|90|100", "100", "음악 크기", "Music volume",
     "음악의 크기", "How loud the music plays", false},
    {"effect_volume", "0|10|20|30|40|50|60|70|80|90|100", "100", "효과음 크기", "Effect volume",
     "효과음의 크기", "How loud the effects play", false},
    {"fullscreen", "yes|no", "yes", "전체 화면", "Full screen",
     "전체 화면 또는 창 (다음에 시작할 때부터; Alt+Enter는 지금)",
     "Full screen or a window (next start; Alt+Enter now)", false},
    {"scale", "0|1|2|3|4|5|6", "0", "창 배율", "Window scale",
     "창의 배율, 0은 맞는 가장 큰 배율 (다음에 시작할 때부터)",
     "Window scale, 0 = the largest that fits (next start)", false},
    {"drawing", "auto|card|window", "auto", "그리기", "Drawing",
     "그래픽 카드 또는 창의 화소로 그리기 (다음에 시작할 때부터)",
     "Who draws: the graphics card or the window's pixels (next start)", false},
    {"language", "ko|en", "ko", "언어", "Language", "이 화면과 알림의 말 (게임의 글은 그대로)",
     "The language of this page and the notes (the game's texts stay)", true},
    {"turbo", "hold|toggle", "hold", "빨리 감기", "Fast forward",
     "Tab을 누르고 있는 동안, 또는 누를 때마다 켜고 끄기",
     "While Tab is held, or Tab switches it on and off", true},
    {"turbo_speed", "2|4|8", "4", "빨리 감기 속도", "Fast forward speed",
     "빨리 감기가 몇 배로 빠른가", "How many times faster fast forward runs", true},
    {"quick_save", "no|yes", "no", "빠른 저장", "Quick save",
     "필드에서 F11은 빠른 저장, Shift+F11은 빠른 불러오기 (save.quick)",
     "In the field F11 saves to save.quick, Shift+F11 loads it", true},
    {"auto_save", "no|yes", "no", "자동 저장", "Auto save",
     "다른 지도로 들어갈 때마다 save.auto에 저장",
     "Saves to save.auto each time the party enters another map", true},
    {"slot_details", "no|yes", "no", "데이타 내용", "Slot details",
     "저장/불러오기 목록에 장소, 이름, 레벨, 돈, 때와 그림",
     "Save lists show place, leader, level, money, time and a picture", true},
    {"battle_lines", "no|yes", "no", "전투 알림", "Battle lines",
     "전투에서 한 일마다 한 줄, 이긴 뒤 얻은 것",
     "In battle a line for each deed, and what a victory won", true},
    {"shop_figures", "no|yes", "no", "가게 수치", "Shop figures",
     "가게에서 고른 물건의 힘과 지금 입은 것의 힘",
     "In shops the power of the piece beside what the hero wears", true},
    {"shop_question", "no|yes", "no", "가게 확인", "Shop question",
     "가게에서 돈을 내기 전에 한 번 묻기", "Shops ask once before money is taken", true},
    {"save_note", "no|yes", "no", "저장 알림", "Save note", "저장한 뒤 \"데이타 N에 저장했습니다\"",
     "A note after a save: saved to slot N", true},
    {"title_after_game_over", "no|yes", "no", "끝난 뒤 처음으로", "Title after game over",
     "전멸한 뒤 끝내지 않고 처음 화면으로",
     "After game over, back to the title instead of quitting", true},
    {"speech", "off|on", "off", "소리 내어 읽기", "Speech",
     "화면의 모든 글을 소리 내어 읽기; L은 지금 있는 곳, Backspace는 다시 읽기",
     "Every text of the screen said aloud; L says where you are, Backspace repeats", true},
    {"cue_blocked", "off|on", "off", "막힘 소리", "Blocked step cue",
     "걸음이 막히면 작게 딸깍 (다음에 시작할 때부터)",
     "A soft click when a step is blocked (from the next start)", true},
    {"cue_facing", "off|on", "off", "앞 알림 소리", "Facing cue",
     "문이나 사람을 마주하면 소리 (다음에 시작할 때부터)",
     "A tone when a gate, a door or a person comes in front (from the next start)", true},
    {"colour_filter", "off|protan|deutan|tritan|contrast", "off", "색 거르개", "Colour filter",
     "색맹 세 가지를 위한 보정, 또는 알림창 글자를 흰색 대 검정으로",
     "Corrections for three kinds of colour blindness, or message text white on black", true},
};

// Codes the rules read that a binding must leave a key for.
constexpr int NEEDED[] = {28, 1, 200, 208, 203, 205};
// The keypad keys the input device folds onto these (they count as keys for them).
constexpr int FOLDED[][2] = {{156, 28}, {82, 1}, {72, 200}, {80, 208}, {75, 203}, {77, 205}};

// The position of a name here is the index buildPlatformComforts uses in padGives, so the order
// must stay the platform's own; moving a name would hand its binding to another button.
constexpr const char* PAD_NAMES[PAD_BUTTONS] = {
    "a",  "b",    "x",    "y",    "back", "start", "leftshoulder", "rightshoulder",
    "up", "down", "left", "right"};

// "\r" counts as blank, so a line from a file with CRLF ends gives the same name and value as one
// without. Text of blanks alone becomes "".
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Only A to Z are changed; other bytes, such as those of UTF-8 Korean, pass through untouched.
std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Compares exactly with lower-case names, so callers put the name through lower() first; -1 means
// no such button.
int padIndex(const std::string& name)
{
    for (int i = 0; i < PAD_BUTTONS; ++i)
        if (name == PAD_NAMES[i]) return i;
    return -1;
}

// The setting's name in a line "name = value # comment", or "".
std::string lineName(const std::string& line)
{
    std::string body = line.substr(0, line.find('#'));
    size_t eq = body.find('=');
    return eq == std::string::npos ? "" : trim(body.substr(0, eq));
}

} // namespace

const std::vector<ComfortRow>& comfortRows()
{
    return ROWS;
}

// The pointer leads into ROWS, which never changes, so it may be kept. Null for a name outside the
// table, and that includes the key.* and pad.* names.
const ComfortRow* findComfortRow(const std::string& name)
{
    for (const ComfortRow& row : ROWS)
        if (name == row.name) return &row;
    return nullptr;
}

// Splits at each bar and keeps the table's order: "2|4|8" gives "2", "4", "8".
std::vector<std::string> comfortRowValues(const ComfortRow& row)
{
    std::vector<std::string> out;
    std::istringstream in(row.values);
    std::string value;
    while (std::getline(in, value, '|'))
        out.push_back(value);
    return out;
}

// Looks in activeComforts first, then takes the row's default; a name without a row gives "".
// comfortsOffered is not asked here, only in comfortOn.
std::string comfortValue(const std::string& name)
{
    auto found = activeComforts.values.find(name);
    if (found != activeComforts.values.end()) return found->second;
    const ComfortRow* row = findComfortRow(name);
    return row ? row->byDefault : "";
}

// Only the value "yes" counts as on. A row with the values off|on, such as speech, gives false
// here whatever it is set to.
bool comfortOn(const std::string& name)
{
    return comfortsOffered && comfortValue(name) == "yes";
}

bool comfortsInEnglish()
{
    return comfortValue("language") == "en";
}

// Bindings are known by their prefix alone, so "key.nonsense" is true here and is refused later by
// applyComfortSetting. The window's own rows, such as scale, give false although they are in the
// table.
bool isComfortSetting(const std::string& name)
{
    const ComfortRow* row = findComfortRow(name);
    return (row && row->comfort) || name.rfind("key.", 0) == 0 || name.rfind("pad.", 0) == 0;
}

// Empty fields are skipped, so "" succeeds with no codes; for a key.* setting that means no key is
// listed for the action. On failure `codes` still holds the names read before the unknown one.
bool parseKeyList(const std::string& text, std::vector<int>& codes, std::string& problem)
{
    codes.clear();
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        name = trim(name);
        if (name.empty()) continue;
        int code = platformKeyCode(name);
        if (code < 0) {
            problem = "unknown key name " + quotedForTerminal(name);
            return false;
        }
        // A key named twice is kept once, else buildPlatformComforts would make it give the same
        // code twice.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return true;
}

// Works from the player's view (an action and the keys for it) to the window's (a physical key and
// the codes it gives). It expects settings that went through applyComfortSetting: the speed is
// read as a number and the button names are used as indexes without another check. `out` is reset
// first and filled on the way, so after false it must not be used.
bool buildPlatformComforts(const ComfortSettings& comforts, PlatformComforts& out,
                           std::string& problem)
{
    out = PlatformComforts();
    // Reads the settings passed in, not activeComforts, so that a trial copy can be built. The
    // name must be a row of the table, since the row is used without a null check.
    auto value = [&](const char* name) {
        auto found = comforts.values.find(name);
        return found != comforts.values.end() ? found->second : findComfortRow(name)->byDefault;
    };
    out.turboToggle = value("turbo") == "toggle";
    out.turboSpeed = std::stoi(value("turbo_speed"));
    // A key listed for some code gives the codes it is listed for; a code
    // with a list is no longer given by its own key unless it is listed.
    std::vector<std::vector<uint8_t>> gives(256);
    // listed is indexed by physical key, moved by game code. If W is listed for code 200, W gives
    // 200 and no longer its own code, and key 200 gives nothing unless some list names it.
    std::vector<bool> listed(256, false), moved(256, false);
    for (const auto& [action, list] : comforts.keys) {
        int code = platformKeyCode(action);
        std::vector<int> from;
        if (code < 0 || !parseKeyList(list, from, problem)) {
            if (code < 0) problem = "unknown key name " + quotedForTerminal(action);
            return false;
        }
        moved[code] = true;
        for (int key : from) {
            listed[key] = true;
            // A key may stand in the lists of several actions; it then gives all their codes.
            gives[key].push_back(static_cast<uint8_t>(code));
        }
    }
    // True as soon as any key.* line is there, even one that binds a key to its own code.
    out.keysMoved = !comforts.keys.empty();
    for (int key = 0; key < 256; ++key) {
        out.keyGives[key] = gives[key];
        // A key keeps its own code only when no list names it and its code has no list of its own.
        if (!listed[key] && !moved[key]) out.keyGives[key].push_back(static_cast<uint8_t>(key));
    }
    // Gathers the codes that some key still gives. The folds must be added before NEEDED is
    // checked: with an empty list for 200 no key gives 200 itself, but keypad key 72 still gives
    // 72, which folds onto 200, so the binding is accepted.
    std::vector<bool> given(256, false);
    for (int key = 0; key < 256; ++key)
        for (uint8_t code : out.keyGives[key])
            given[code] = true;
    for (const auto& fold : FOLDED)
        if (given[fold[0]]) given[fold[1]] = true;
    for (int code : NEEDED)
        if (!given[code]) {
            problem = "no key would be left for " + platformKeyName(code);
            return false;
        }
    // Pad buttons come after the check and do not count in it: a button bound to Enter does not
    // make up for a keyboard without one.
    for (const auto& [button, key] : comforts.pads) {
        // -2 marks a button the player has silenced with "none", apart from any key code.
        int code = lower(trim(key)) == "none" ? -2 : platformKeyCode(trim(key));
        out.padGives[padIndex(button)] = code;
    }
    return true;
}

// Builds the whole table and reads it backwards, so keys that give the code by default are listed
// as well as bound ones, in the order of their codes. "" when no key gives the code or the
// bindings are refused.
std::string keysGiving(const ComfortSettings& comforts, int code)
{
    PlatformComforts built;
    std::string problem;
    if (!buildPlatformComforts(comforts, built, problem)) return "";
    std::string out;
    for (int key = 0; key < 256; ++key)
        for (uint8_t to : built.keyGives[key])
            if (to == code) out += (out.empty() ? "" : ", ") + platformKeyName(key);
    return out;
}

// Bindings and table rows take separate paths, and `comforts` is changed only as the last step of
// each, so a refused setting leaves it whole. The window's own rows are taken here too.
std::string applyComfortSetting(const std::string& name, const std::string& value,
                                ComfortSettings& comforts)
{
    if (name.rfind("key.", 0) == 0 || name.rfind("pad.", 0) == 0) {
        bool pad = name[0] == 'p';
        std::string what = name.substr(4);
        // The part after the four-letter prefix names a button for pad.* and a game key for key.*;
        // either must be known before the value is looked at.
        if (pad ? padIndex(lower(what)) < 0 : platformKeyCode(what) < 0)
            return "unknown " + std::string(pad ? "button " : "key ") + quotedForTerminal(what);
        std::vector<int> codes;
        std::string problem;
        bool none = pad && lower(value) == "none";
        if (!none && !parseKeyList(value, codes, problem)) return name + ": " + problem;
        if (pad && !none && codes.size() != 1) return name + " takes one key name or none";
        // The binding is tried on a copy, together with those taken before it, because whether an
        // action loses its last key depends on all of them.
        ComfortSettings tried = comforts;
        (pad ? tried.pads[lower(what)] : tried.keys[lower(what)]) = value;
        PlatformComforts built;
        if (!buildPlatformComforts(tried, built, problem)) return name + " refused: " + problem;
        comforts = tried;
        return "";
    }
    const ComfortRow* row = findComfortRow(name);
    if (!row) return "unknown setting " + quotedForTerminal(name);
    std::vector<std::string> values = comfortRowValues(*row);
    // Values must match exactly, capitals included. A wrong turbo_speed is answered with
    // "turbo_speed takes 2, 4, 8".
    if (std::find(values.begin(), values.end(), value) == values.end()) {
        std::string list;
        for (const std::string& v : values)
            list += (list.empty() ? "" : ", ") + v;
        return name + " takes " + list;
    }
    comforts.values[name] = value;
    return "";
}

// The window's own rows are left out even when changed. Bindings are written whenever they are
// set, as they have no default to compare with.
std::string formatComforts(const ComfortSettings& comforts)
{
    std::string out;
    for (const ComfortRow& row : ROWS) {
        auto found = comforts.values.find(row.name);
        if (row.comfort && found != comforts.values.end() && found->second != row.byDefault)
            out += std::string(row.name) + " = " + found->second + "\n";
    }
    for (const auto& [action, list] : comforts.keys)
        out += "key." + action + " = " + list + "\n";
    for (const auto& [button, key] : comforts.pads)
        out += "pad." + button + " = " + key + "\n";
    return out;
}

// Lines without "=" and settings that are refused are passed over silently, so one bad line does
// not lose the rest. The split is at the first "="; a "#" is not cut off here.
ComfortSettings parseComforts(const std::string& text)
{
    ComfortSettings comforts;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        applyComfortSetting(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), comforts);
    }
    return comforts;
}

// Goes through the text line by line and copies what does not set `name`. lineName cuts at "#"
// first, so a commented-out "# turbo = hold" is not taken for the setting.
std::string withSetting(const std::string& fileText, const std::string& name,
                        const std::string& value)
{
    std::string out;
    bool done = false;
    size_t at = 0;
    while (at < fileText.size()) {
        size_t end = fileText.find('\n', at);
        std::string line = fileText.substr(at, end == std::string::npos ? end : end - at);
        bool newline = end != std::string::npos;
        at = newline ? end + 1 : fileText.size();
        // Key and button names are written in any case ("key.Up", "key.up").
        if (lower(lineName(line)) != lower(name)) {
            out += line + (newline ? "\n" : "");
            continue;
        }
        if (done || value.empty()) continue; // a later line would undo this one
        done = true;
        size_t hash = line.find('#');
        std::string comment;
        // A comment holding a NUL is dropped: the reader skips such a line
        // whole, and the new value would be lost with it.
        if (hash != std::string::npos && line.find('\0', hash) == std::string::npos) {
            // The comment stays where it stood, after the new value.
            size_t before = line.find_last_not_of(" \t", hash == 0 ? 0 : hash - 1);
            // Keeps the gap before the comment, so "turbo = hold   # mine" becomes "turbo = toggle
            // # mine". At least one space is put in where there was none.
            std::string spaces = before == std::string::npos || hash == 0
                                     ? " "
                                     : line.substr(before + 1, hash - before - 1);
            comment = (spaces.empty() ? " " : spaces) + line.substr(hash);
            // The line's "\r" is taken off the comment here and put back once at the end of the
            // new line; otherwise it would be doubled.
            if (comment.back() == '\r') comment.pop_back();
        }
        bool crlf = !line.empty() && line.back() == '\r';
        out += name + " = " + value + comment + (crlf ? "\r" : "") + (newline ? "\n" : "");
    }
    // A last line without a newline is closed first, or the new setting would run on in it.
    if (!done && !value.empty()) {
        if (!out.empty() && out.back() != '\n') out += "\n";
        out += name + " = " + value + "\n";
    }
    return out;
}

// A missing file counts as empty text, so the new file holds just this setting. The status is
// taken of the path itself, so a link that leads nowhere counts as there and is not treated as a
// new file.
bool writeSettingLine(const std::string& path, const std::string& name, const std::string& value)
{
    // A file that is there but cannot be read whole (not a regular file,
    // unreadable, longer than any settings file) is not written over: what
    // it holds would be lost.
    constexpr size_t LIMIT = 64 * 1024;
    // Reading may go one byte past LIMIT so that a longer file shows itself: 65536 bytes are
    // accepted, 65537 refused. The error code of create_directories is not looked at; the result
    // of the write decides what is returned.
    std::error_code ec;
    std::vector<uint8_t> bytes;
    bool there = fs::exists(fs::symlink_status(path, ec));
    if (there && (!readWholeFile(path, bytes, LIMIT + 1) || bytes.size() > LIMIT)) return false;
    std::string text = withSetting(std::string(bytes.begin(), bytes.end()), name, value);
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    return writeFileAtomically(path, text.data(), text.size());
}
