// inputDevice.cpp -- the keyboard by scan code: level and press polls, keypad fold, key file.
#include <cstring>
#include <vector>

#include "core/files.h"
#include "core/hostCalls.h"
#include "input/input.h"

InputDevice* input = nullptr;
uint8_t previousKeys[256];

namespace {

struct Fold {
    uint8_t source, target;
};

// The keypad answers for the main keys too, in this order.
constexpr Fold KEYPAD_FOLDS[] = {
    {82, 1},  {156, 28}, {80, 208}, {75, 203}, {77, 205}, {72, 200}, {78, 42},
    {79, 44}, {81, 45},  {69, 2},   {181, 3},  {55, 4},   {74, 5},   {71, 6},
};

constexpr uint8_t DEFAULT_DIRECTIONS[4] = {200, 208, 203, 205};
constexpr uint8_t DEFAULT_BUTTONS[4] = {56, 29, 44, 45};

} // namespace

void foldKeypad(uint8_t* keys)
{
    for (const Fold& fold : KEYPAD_FOLDS)
        if (keys[fold.source]) keys[fold.target] = 1;
}

KeyCode keypadFoldTarget(KeyCode code)
{
    for (const Fold& fold : KEYPAD_FOLDS)
        if (fold.source == code) return fold.target;
    return -1;
}

void decodeKeyDefinitions(const uint8_t* bytes, size_t size, uint8_t* directionKeys,
                          uint8_t* buttonKeys)
{
    std::memcpy(directionKeys, DEFAULT_DIRECTIONS, 4);
    std::memcpy(buttonKeys, DEFAULT_BUTTONS, 4);
    for (size_t i = 0; i < 8 && i < size; ++i)
        (i < 4 ? directionKeys[i] : buttonKeys[i - 4]) = bytes[i];
}

InputDevice::InputDevice()
{
    loadKeyDefinitions();
}

InputDevice::~InputDevice() = default;

bool InputDevice::createDevices(bool wantKeyboard, bool, bool)
{
    // Only the keyboard is ever asked for; no mouse or joystick is offered,
    // which is the "not attached" case and no error.
    keyboardEnabled = wantKeyboard ? 1 : 0;
    return true;
}

void InputDevice::loadKeyDefinitions()
{
    std::vector<uint8_t> bytes;
    readWholeFile(dataFile("quorlin.kdf"), bytes, 8); // eight key codes are all it holds
    decodeKeyDefinitions(bytes.data(), bytes.size(), directionKeys, buttonKeys);
}

namespace {
uint8_t lastLevel[256]; // the folded keys of the last poll of either kind
uint32_t keyDowns = 0;
} // namespace

uint32_t keyDownsSeen()
{
    return keyDowns;
}

void forgetKeysForTests()
{
    std::memset(lastLevel, 0, sizeof lastLevel);
    std::memset(previousKeys, 0, sizeof previousKeys);
    keyDowns = 0;
}

void InputDevice::pollKeys()
{
    if (!keyboardEnabled) return;
    host.pollKeyboard(keys);
    foldKeypad(keys);
    bool wentDown = false;
    for (int i = 0; i < 256; ++i)
        wentDown = wentDown || (keys[i] && !lastLevel[i]);
    if (wentDown) ++keyDowns;
    std::memcpy(lastLevel, keys, sizeof lastLevel);
}

void InputDevice::pollKeyPresses()
{
    uint8_t old[256];
    std::memcpy(old, previousKeys, sizeof old);
    pollKeys();
    std::memcpy(previousKeys, keys, sizeof previousKeys);
    for (int i = 0; i < 256; ++i)
        if (keys[i] && old[i]) keys[i] = 0;
    // Shift counts while held, not only when it goes down.
    keys[KEY_LSHIFT] = previousKeys[KEY_LSHIFT];
    keys[KEY_RSHIFT] = previousKeys[KEY_RSHIFT];
}
