// keyNames.cpp -- the table of key names and PC set-1 scan codes.
#include "platform/keyNames.h"

#include <cctype>
#include <cstdlib>

namespace {

// Translates between key names and scan codes with one constant table, searched from the top in
// both directions, so no call depends on an earlier one. A name that starts with '#' bypasses the
// table and is read as a decimal number. A code without a row is written in that same form, so for
// codes 0 to 255 the name given out reads back as the same code.
struct KeyName {
    const char* name;
    // Up is 200, which is 128 + 72, while 72 alone is Kp8; the offset keeps the two apart.
    int code;
};

// Extended keys sit at 128 + their set-1 code, as the game reads them.
// clang-format off
constexpr KeyName KEY_NAMES[] = {
    {"Esc", 1},        {"1", 2},          {"2", 3},           {"3", 4},
    {"4", 5},          {"5", 6},          {"6", 7},           {"7", 8},
    {"8", 9},          {"9", 10},         {"0", 11},          {"Minus", 12},
    {"Equals", 13},    {"Backspace", 14}, {"Tab", 15},        {"Q", 16},
    {"W", 17},         {"E", 18},         {"R", 19},          {"T", 20},
    {"Y", 21},         {"U", 22},         {"I", 23},          {"O", 24},
    {"P", 25},         {"LBracket", 26},  {"RBracket", 27},   {"Enter", 28},
    {"LCtrl", 29},     {"A", 30},         {"S", 31},          {"D", 32},
    {"F", 33},         {"G", 34},         {"H", 35},          {"J", 36},
    {"K", 37},         {"L", 38},         {"Semicolon", 39},  {"Apostrophe", 40},
    {"Grave", 41},     {"LShift", 42},    {"Backslash", 43},  {"Z", 44},
    {"X", 45},         {"C", 46},         {"V", 47},          {"B", 48},
    {"N", 49},         {"M", 50},         {"Comma", 51},      {"Period", 52},
    {"Slash", 53},     {"RShift", 54},    {"KpMul", 55},      {"LAlt", 56},
    {"Space", 57},     {"CapsLock", 58},  {"F1", 59},         {"F2", 60},
    {"F3", 61},        {"F4", 62},        {"F5", 63},         {"F6", 64},
    {"F7", 65},        {"F8", 66},        {"F9", 67},         {"F10", 68},
    {"NumLock", 69},   {"ScrollLock", 70}, {"Kp7", 71},       {"Kp8", 72},
    {"Kp9", 73},       {"KpMinus", 74},   {"Kp4", 75},        {"Kp5", 76},
    {"Kp6", 77},       {"KpPlus", 78},    {"Kp1", 79},        {"Kp2", 80},
    {"Kp3", 81},       {"Kp0", 82},       {"KpPeriod", 83},   {"F11", 87},
    {"F12", 88},       {"KpEnter", 156},  {"RCtrl", 157},     {"KpDiv", 181},
    {"RAlt", 184},     {"Home", 199},     {"Up", 200},        {"PgUp", 201},
    {"Left", 203},     {"Right", 205},    {"End", 207},       {"Down", 208},
    {"PgDn", 209},     {"Insert", 210},   {"Delete", 211},
};
// clang-format on

bool sameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "F1" against "F10" matches for two characters, but '0' is left over,
    // so the names differ.
    return i == a.size() && !b[i];
}

// "#200": decimal digits only, 0..255.
int rawCode(const std::string& name)
{
    // One to three digits may follow the '#', which also keeps the sum below at 999 or less, far
    // from overflow.
    if (name.size() < 2 || name.size() > 4) return -1;
    int code = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        code = code * 10 + (name[i] - '0');
    }
    // Three digits can still exceed a byte: "#256" gives -1.
    return code <= 255 ? code : -1;
}

} // namespace

int keyCodeForName(const std::string& name)
{
    // A malformed raw code ends as -1 here, without a search of the table.
    if (!name.empty() && name[0] == '#') return rawCode(name);
    for (const KeyName& key : KEY_NAMES)
        if (sameName(name, key.name)) return key.code;
    return -1;
}

std::string keyNameForCode(int code)
{
    for (const KeyName& key : KEY_NAMES)
        if (key.code == code) return key.name;
    std::string raw = "#"; // built in two steps: gcc 12 -O3 warns falsely on "#" + string
    raw += std::to_string(code);
    return raw;
}
