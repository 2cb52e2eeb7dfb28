// webKeys.cpp -- a browser key's physical position (KeyboardEvent.code) onto
// the PC set-1 code the game reads, extended keys at 128 + code.
//
// Plain C++ with no browser header, so the native unit tests check the table
// against the key names of the script language.
#include <cstring>

#include "platform/web/webBackend.h"

namespace {

// One row of the table below. The 128 offset keeps twin keys apart: Numpad8 is 72 and ArrowUp 128
// + 72 = 200, Enter is 28 and NumpadEnter 128 + 28 = 156.
struct DomKey {
    // Matched whole and case-sensitively, so it must be spelt just as the browser reports it.
    const char* code;
    // From 1 to 221 here; a new row must stay below 256, the size of the key snapshots. onKey
    // tests 29, 157, 219 and 220 by number to spot Ctrl and Cmd, so those rows and that test must
    // change together.
    int scanCode;
};

// clang-format off
constexpr DomKey DOM_KEYS[] = {
    {"Escape", 1},         {"Digit1", 2},          {"Digit2", 3},        {"Digit3", 4},
    {"Digit4", 5},         {"Digit5", 6},          {"Digit6", 7},        {"Digit7", 8},
    {"Digit8", 9},         {"Digit9", 10},         {"Digit0", 11},       {"Minus", 12},
    {"Equal", 13},         {"Backspace", 14},      {"Tab", 15},          {"KeyQ", 16},
    {"KeyW", 17},          {"KeyE", 18},           {"KeyR", 19},         {"KeyT", 20},
    {"KeyY", 21},          {"KeyU", 22},           {"KeyI", 23},         {"KeyO", 24},
    {"KeyP", 25},          {"BracketLeft", 26},    {"BracketRight", 27}, {"Enter", 28},
    {"ControlLeft", 29},   {"KeyA", 30},           {"KeyS", 31},         {"KeyD", 32},
    {"KeyF", 33},          {"KeyG", 34},           {"KeyH", 35},         {"KeyJ", 36},
    {"KeyK", 37},          {"KeyL", 38},           {"Semicolon", 39},    {"Quote", 40},
    {"Backquote", 41},     {"ShiftLeft", 42},      {"Backslash", 43},    {"KeyZ", 44},
    {"KeyX", 45},          {"KeyC", 46},           {"KeyV", 47},         {"KeyB", 48},
    {"KeyN", 49},          {"KeyM", 50},           {"Comma", 51},        {"Period", 52},
    {"Slash", 53},         {"ShiftRight", 54},     {"NumpadMultiply", 55}, {"AltLeft", 56},
    {"Space", 57},         {"CapsLock", 58},       {"F1", 59},           {"F2", 60},
    {"F3", 61},            {"F4", 62},             {"F5", 63},           {"F6", 64},
    {"F7", 65},            {"F8", 66},             {"F9", 67},           {"F10", 68},
    {"NumLock", 69},       {"ScrollLock", 70},     {"Numpad7", 71},      {"Numpad8", 72},
    {"Numpad9", 73},       {"NumpadSubtract", 74}, {"Numpad4", 75},      {"Numpad5", 76},
    {"Numpad6", 77},       {"NumpadAdd", 78},      {"Numpad1", 79},      {"Numpad2", 80},
    {"Numpad3", 81},       {"Numpad0", 82},        {"NumpadDecimal", 83}, {"IntlBackslash", 86},
    {"F11", 87},           {"F12", 88},            {"NumpadEqual", 141}, {"NumpadEnter", 156},
    {"ControlRight", 157}, {"NumpadDivide", 181},  {"PrintScreen", 183}, {"AltRight", 184},
    {"Pause", 197},        {"Home", 199},          {"ArrowUp", 200},     {"PageUp", 201},
    {"ArrowLeft", 203},    {"ArrowRight", 205},    {"End", 207},         {"ArrowDown", 208},
    {"PageDown", 209},     {"Insert", 210},        {"Delete", 211},      {"MetaLeft", 219},
    {"MetaRight", 220},    {"ContextMenu", 221},
};
// clang-format on

} // namespace

// Walks the table from the top and takes the first match. Tab and F12 have rows too, but onKey
// hands them to pageKey before it asks here.
int webKeyCode(const char* domCode)
{
    // strcmp must not be given a null pointer, so null counts as an unknown key.
    if (!domCode) return -1;
    // Compares the text, not the pointers: "KeyA" gives 30, "keya" matches no row.
    for (const DomKey& key : DOM_KEYS)
        if (std::strcmp(key.code, domCode) == 0) return key.scanCode;
    // Negative, so it can't be mistaken for a code; onKey then leaves the event to the browser.
    return -1;
}
