// SDL scancodes reach the game as PC set-1 codes, extended keys at 128 + code.
#include <gtest/gtest.h>

#include "platform/sdl/sdlBackend.h"

// Walks one table of scancode and expected code pairs through sdlKeyCode, with no window or event
// queue involved. Arrow and keypad twins must stay apart: Up gives 200, which is 128 + 72, while
// Kp8 gives plain 72.
TEST(SdlKeyMap, ScancodesToGameCodes)
{
    // SDL scancodes are the USB keyboard usage numbers.
    struct Case {
        // Signed and wide enough for the out-of-range rows, -3 and 100000, which must be answered
        // and not used as an index.
        int scancode;
        // -1 where the game has no code for the scancode.
        int code;
        const char* key;
    } cases[] = {
        {4, 30, "A"},           {29, 44, "Z"},
        {30, 2, "1"},           {39, 11, "0"},
        {40, 28, "Return"},     {41, 1, "Escape"},
        {43, 15, "Tab"},        {44, 57, "Space"},
        {58, 59, "F1"},         {67, 68, "F10"},
        {68, 87, "F11"},        {69, 88, "F12"},
        {73, 210, "Insert"},    {74, 199, "Home"},
        {75, 201, "PageUp"},    {76, 211, "Delete"},
        {77, 207, "End"},       {78, 209, "PageDown"},
        {79, 205, "Right"},     {80, 203, "Left"},
        {81, 208, "Down"},      {82, 200, "Up"},
        {83, 69, "NumLock"},    {84, 181, "KpDivide"},
        {85, 55, "KpMultiply"}, {86, 74, "KpMinus"},
        {87, 78, "KpPlus"},     {88, 156, "KpEnter"},
        {89, 79, "Kp1"},        {90, 80, "Kp2"},
        {92, 75, "Kp4"},        {93, 76, "Kp5"},
        {94, 77, "Kp6"},        {95, 71, "Kp7"},
        {96, 72, "Kp8"},        {98, 82, "Kp0"},
        {99, 83, "KpPeriod"},   {224, 29, "LCtrl"},
        {225, 42, "LShift"},    {226, 56, "LAlt"},
        {228, 157, "RCtrl"},    {229, 54, "RShift"},
        {230, 184, "RAlt"},     {0, -1, "unknown"},
        {-3, -1, "negative"},   {100000, -1, "too large"},
    };
    // A mismatch doesn't stop the loop, so one run reports every wrong row by its key name.
    for (const Case& c : cases)
        EXPECT_EQ(sdlKeyCode(c.scancode), c.code) << c.key;
}
