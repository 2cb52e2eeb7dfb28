// keyState.cpp -- the keys a window or page reports, and the Alt held back for Alt+Enter.
#include "platform/keyState.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int LEFT_ALT = 56, RIGHT_ALT = 184, ENTER = 28, PAD_ENTER = 156, F10 = 68;

uint8_t keyDown[256];
uint8_t keyLatched[256];   // went down since the last read
uint8_t keySwallowed[256]; // its press was taken by the window (Alt+Enter)
uint8_t altPending[256];   // an Alt down, held back until the next key
// Keys that went down behind an Alt held back: the Alt is read on its own
// first, these from the read after. Read together, the Alt (the lower code)
// would answer the read and the other press would be lost.
uint8_t keyBehindAlt[256];
bool altOwnRead = false; // an Alt joined the keys and has not been read yet

bool isAlt(int code)
{
    return code == LEFT_ALT || code == RIGHT_ALT;
}

// The held-back Alt keys join the game's keys: pressed on their own.
void releasePendingAlts()
{
    for (int code : {LEFT_ALT, RIGHT_ALT}) {
        if (!altPending[code]) continue;
        altPending[code] = 0;
        keyDown[code] = 1;
        keyLatched[code] = 1;
        altOwnRead = true;
    }
}

bool valid(int code)
{
    return code >= 0 && code < 256;
}

} // namespace

KeyDownResult keyStateDown(int code, bool repeat, bool altHeld)
{
    if (!valid(code) || repeat || keySwallowed[code] || altPending[code]) return KEY_HELD_BACK;
    if (isAlt(code) && !keyDown[code]) {
        altPending[code] = 1;
        return KEY_HELD_BACK;
    }
    bool altPressed = altHeld || altPending[LEFT_ALT] || altPending[RIGHT_ALT];
    if ((code == ENTER || code == PAD_ENTER) && altPressed) {
        keySwallowed[code] = 1;
        for (int alt : {LEFT_ALT, RIGHT_ALT}) {
            if (altPending[alt]) keySwallowed[alt] = 1;
            altPending[alt] = 0;
        }
        return KEY_FULL_SCREEN;
    }
    releasePendingAlts();
    keyDown[code] = 1;
    keyLatched[code] = 1;
    if (altOwnRead) keyBehindAlt[code] = 1;
    return KEY_FOR_GAME;
}

void keyStateUp(int code)
{
    if (!valid(code)) return;
    // An Alt let go before any other key was a press of its own.
    if (altPending[code]) keyLatched[code] = 1;
    altPending[code] = 0;
    keyDown[code] = 0;
    keySwallowed[code] = 0;
}

void keyStateReleaseAll()
{
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(altPending, 0, sizeof altPending);
}

void keyStateForgetTaps()
{
    // F10 is the way out from anywhere: tapped while nothing read the keys,
    // it still ends the game at the next read, as if it were held.
    uint8_t quitTapped = keyLatched[F10];
    std::memset(keyLatched, 0, sizeof keyLatched);
    keyLatched[F10] = quitTapped;
    for (int code = 0; code < 256; ++code)
        if (!keyDown[code]) keyBehindAlt[code] = 0;
    altOwnRead = altOwnRead && (keyDown[LEFT_ALT] || keyDown[RIGHT_ALT]);
}

void keyStateRead(uint8_t keys[256])
{
    for (int code = 0; code < 256; ++code)
        keys[code] = (keyDown[code] || keyLatched[code]) && !keyBehindAlt[code] ? 0x80 : 0;
    std::memset(keyLatched, 0, sizeof keyLatched);
    // The keys that waited behind an Alt are seen at this next read, held or not.
    for (int code = 0; code < 256; ++code)
        if (keyBehindAlt[code]) keyLatched[code] = 1;
    std::memset(keyBehindAlt, 0, sizeof keyBehindAlt);
    altOwnRead = false;
}

void keyStateReset()
{
    keyStateReleaseAll();
    std::memset(keyLatched, 0, sizeof keyLatched);
    std::memset(keySwallowed, 0, sizeof keySwallowed);
    std::memset(keyBehindAlt, 0, sizeof keyBehindAlt);
    altOwnRead = false;
}
