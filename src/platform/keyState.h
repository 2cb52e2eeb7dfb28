// keyState.h -- the keys a window or page reports, kept as the game reads them.
//
// Keys are kept from key events rather than from a system's state array, so a
// key that goes down and up between two reads is still seen by the next one.
// An Alt that goes down is held back until the next key says whose it is:
// with Enter it is the window's full-screen shortcut and neither key reaches
// the game; with any other key it joins the game's keys, read on its own
// first and the other key at the read after; let go alone, it is a press of
// its own.
#pragma once

#include <cstdint>

// What a key going down turned out to be.
enum KeyDownResult {
    KEY_FOR_GAME,    // the game sees it
    KEY_HELD_BACK,   // a repeat, a swallowed key or an Alt held back: nothing to do
    KEY_FULL_SCREEN, // Alt+Enter: the window's own, the caller turns full screen
};

// A key of the game's codes went down; altHeld says whether the system
// reports an Alt held (one that went down before this window had the keys).
KeyDownResult keyStateDown(int code, bool repeat, bool altHeld);
void keyStateUp(int code);
// Every key let go (the window lost the keyboard): held-back Alts are dropped.
void keyStateReleaseAll();
// Presses made since the last read are forgotten; keys held stay down, and
// so does a tap of F10 (the way out is never forgotten).
void keyStateForgetTaps();
// Fills the game's 256 key bytes (0x80: down now, or went down since the
// last read) and starts a new read.
void keyStateRead(uint8_t keys[256]);
// All keys up, nothing pressed, nothing held back (a window or page opened).
void keyStateReset();
