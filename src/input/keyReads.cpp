// keyReads.cpp -- delays and the four key reads, each with the F10 exit.
#include "core/hostCalls.h"
#include "core/quit.h"
#include "core/speech.h"
#include "input/input.h"

namespace {

// After a quit the device is gone: reads answer "no key" without it. Every
// read is also where the texts drawn since the last one are said (speech on).
bool noDevice()
{
    if (gameQuitting() || !input) return true;
    sayDrawnTexts();
    return false;
}

// F10 ends the game from any key read.
bool quitOnF10()
{
    if (!input->keys[KEY_F10]) return false;
    quitGame();
    return true;
}

// The lowest code down, passing over a keypad key whose main key the fold
// has set: keypad 8 (72) would otherwise win over the Up (200) it stands
// for, and no screen of the game answers 72. The fold exists so that the
// game's codes work from either block.
KeyCode lowestKeyDown()
{
    for (int code = 0; code < 256; ++code) {
        if (!input->keys[code]) continue;
        KeyCode target = keypadFoldTarget(code);
        if (target >= 0 && input->keys[target]) continue;
        return code;
    }
    return -1;
}

} // namespace

void loopDelay(unsigned ms)
{
    uint32_t start = host.ticks();
    for (;;) {
        uint32_t now = host.ticks();
        // Unsigned difference: right across the wrap of the 32-bit clock.
        if (now - start >= ms || gameQuitting()) return;
        host.idleUntil(start + ms);
    }
}

void delay(unsigned ms)
{
    loopDelay(ms);
    // A pause is for reading or watching: a key tapped during it and let go
    // again must not answer the wait that follows (a page turned unread).
    host.forgetKeyTaps();
}

void waitAnyKey()
{
    for (;;) {
        if (noDevice()) return;
        input->pollKeys();
        if (quitOnF10() || lowestKeyDown() >= 0) return;
    }
}

KeyCode readKey()
{
    if (noDevice()) return -1;
    input->pollKeys();
    return quitOnF10() ? -1 : lowestKeyDown();
}

KeyCode readKeyPress()
{
    if (noDevice()) return -1;
    input->pollKeyPresses();
    return quitOnF10() ? -1 : lowestKeyDown();
}

KeyCode waitKeyPress()
{
    for (;;) {
        if (noDevice()) return -1;
        input->pollKeyPresses();
        if (quitOnF10()) return -1;
        KeyCode key = lowestKeyDown();
        if (key >= 0) return key;
    }
}
