// The page's keys reach the game by position: every key of the script
// language has its KeyboardEvent.code, mapped to the same scan code.
#include <gtest/gtest.h>

#include "platform/keyNames.h"
#include "platform/web/webBackend.h"

// These tests check webKeyCode() against keyCodeForName(): a browser key code and the script's
// name for the same key must give the same number, so no scan code is written out here. Codes that
// match no key, and a null pointer, must give -1.
TEST(WebKeyMap, EveryScriptKeyByItsPosition)
{
    // Long runs of keys are sampled at their ends, such as KeyQ and KeyP or Digit1 and Digit0. The
    // two names often differ, as with Quote and Apostrophe, and keypad keys have their own
    // entries, so Numpad7 pairs with Kp7 and not with a digit of the top row.
    struct Case {
        const char* domCode;
        const char* name;
    } cases[] = {
        {"Escape", "Esc"},
        {"Digit1", "1"},
        {"Digit0", "0"},
        {"Minus", "Minus"},
        {"Equal", "Equals"},
        {"Backspace", "Backspace"},
        {"Tab", "Tab"},
        {"KeyQ", "Q"},
        {"KeyP", "P"},
        {"BracketLeft", "LBracket"},
        {"BracketRight", "RBracket"},
        {"Enter", "Enter"},
        {"ControlLeft", "LCtrl"},
        {"KeyA", "A"},
        {"KeyL", "L"},
        {"Semicolon", "Semicolon"},
        {"Quote", "Apostrophe"},
        {"Backquote", "Grave"},
        {"ShiftLeft", "LShift"},
        {"Backslash", "Backslash"},
        {"KeyZ", "Z"},
        {"KeyM", "M"},
        {"Comma", "Comma"},
        {"Period", "Period"},
        {"Slash", "Slash"},
        {"ShiftRight", "RShift"},
        {"NumpadMultiply", "KpMul"},
        {"AltLeft", "LAlt"},
        {"Space", "Space"},
        {"CapsLock", "CapsLock"},
        {"F1", "F1"},
        {"F10", "F10"},
        {"F11", "F11"},
        {"F12", "F12"},
        {"NumLock", "NumLock"},
        {"ScrollLock", "ScrollLock"},
        {"Numpad7", "Kp7"},
        {"Numpad8", "Kp8"},
        {"Numpad9", "Kp9"},
        {"NumpadSubtract", "KpMinus"},
        {"Numpad4", "Kp4"},
        {"Numpad5", "Kp5"},
        {"Numpad6", "Kp6"},
        {"NumpadAdd", "KpPlus"},
        {"Numpad1", "Kp1"},
        {"Numpad2", "Kp2"},
        {"Numpad3", "Kp3"},
        {"Numpad0", "Kp0"},
        {"NumpadDecimal", "KpPeriod"},
        {"NumpadEnter", "KpEnter"},
        {"ControlRight", "RCtrl"},
        {"NumpadDivide", "KpDiv"},
        {"AltRight", "RAlt"},
        {"Home", "Home"},
        {"ArrowUp", "Up"},
        {"PageUp", "PgUp"},
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"End", "End"},
        {"ArrowDown", "Down"},
        {"PageDown", "PgDn"},
        {"Insert", "Insert"},
        {"Delete", "Delete"},
    };
    for (const Case& c : cases) {
        // A name unknown to one side and a code unknown to the other could both give -1 and
        // compare equal. This check rules that out, and as an ASSERT it ends the test at the first
        // bad name.
        ASSERT_GE(keyCodeForName(c.name), 0) << c.name;
        EXPECT_EQ(webKeyCode(c.domCode), keyCodeForName(c.name)) << c.domCode;
    }
}

TEST(WebKeyMap, KeysWithoutACodeAndNonsense)
{
    // A key's printed character is not its position: "a" is no code.
    for (const char* code : {"", "a", "keya", "Key", "F13", "MediaPlayPause", "AudioVolumeUp"})
        EXPECT_EQ(webKeyCode(code), -1) << code;
    // A null code counts as an unknown key.
    EXPECT_EQ(webKeyCode(nullptr), -1);
}
