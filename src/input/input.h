// input.h -- the keyboard device, key reads, delays and random numbers.
#pragma once

#include <cstddef>
#include <cstdint>

using KeyCode = int; // a scan code 0..255, or -1 for no key

constexpr KeyCode KEY_ESC = 1;
constexpr KeyCode KEY_W = 17;
constexpr KeyCode KEY_E = 18;
constexpr KeyCode KEY_R = 19;
constexpr KeyCode KEY_U = 22;
constexpr KeyCode KEY_ENTER = 28;
constexpr KeyCode KEY_A = 30;
constexpr KeyCode KEY_S = 31;
constexpr KeyCode KEY_LSHIFT = 42;
constexpr KeyCode KEY_C = 46;
constexpr KeyCode KEY_M = 50;
constexpr KeyCode KEY_RSHIFT = 54;
constexpr KeyCode KEY_SPACE = 57;
constexpr KeyCode KEY_F1 = 59;
constexpr KeyCode KEY_F2 = 60;
constexpr KeyCode KEY_F3 = 61;
constexpr KeyCode KEY_F4 = 62;
constexpr KeyCode KEY_F5 = 63;
constexpr KeyCode KEY_F6 = 64;
constexpr KeyCode KEY_F7 = 65;
constexpr KeyCode KEY_F8 = 66;
constexpr KeyCode KEY_F10 = 68;
constexpr KeyCode KEY_HOME = 199;
constexpr KeyCode KEY_UP = 200;
constexpr KeyCode KEY_PGUP = 201;
constexpr KeyCode KEY_LEFT = 203;
constexpr KeyCode KEY_RIGHT = 205;
constexpr KeyCode KEY_END = 207;
constexpr KeyCode KEY_DOWN = 208;
constexpr KeyCode KEY_PGDN = 209;

// The keyboard read as 256 key states by scan code, with the keypad folded
// onto the main keys.
class InputDevice {
  public:
    InputDevice(); // loads "quorlin.kdf"
    virtual ~InputDevice();
    bool createDevices(bool wantKeyboard, bool wantMouse, bool wantJoystick);
    void pollKeys();       // level poll
    void pollKeyPresses(); // press poll
    void loadKeyDefinitions();

    uint8_t keys[256] = {};
    uint8_t buttonKeys[4] = {56, 29, 44, 45};
    uint8_t directionKeys[4] = {200, 208, 203, 205};
    int32_t keyboardEnabled = 0;
    int32_t mouseEnabled = 0;
    int32_t joystickEnabled = 0;
};

// The one keyboard device, made by the shell at start-up (null before and after).
extern InputDevice* input;

// The folded key states of the last press poll (only pollKeyPresses uses it).
extern uint8_t previousKeys[256];

// Polls so far in which some key was down that was up at the poll before
// (a key held on counts once): "has the player pressed anything since?".
uint32_t keyDownsSeen();
// Tests only: no key was down at the polls before, none pressed so far.
void forgetKeysForTests();
// Applies the keypad fold table to a key-state array.
void foldKeypad(uint8_t* keys);
// The main key a keypad key is folded onto, or -1 for a key that is no
// source of the fold.
KeyCode keypadFoldTarget(KeyCode code);
// Reads key definitions from a "quorlin.kdf" image; bytes it lacks keep defaults.
void decodeKeyDefinitions(const uint8_t* bytes, size_t size, uint8_t* directionKeys,
                          uint8_t* buttonKeys);

// Waits ms milliseconds; a key tapped and let go meanwhile is forgotten
// (keys still held are not), so it does not answer the next read.
void delay(unsigned ms);
// The same wait between the polls of a running loop (a menu's blink, a
// cursor's step): a quick tap made during it is still seen by the next poll.
void loopDelay(unsigned ms);
void waitAnyKey();
KeyCode readKey();
KeyCode readKeyPress();
KeyCode waitKeyPress();
int nextRandom();
int randomBelow(int n);
// Puts the generator at a state: its start-up state for tests, a seed for
// the fight runner's battles.
void resetRandom(uint32_t state = 1);
