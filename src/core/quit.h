// quit.h -- the end of the game, asked for anywhere and seen by every nested loop.
#pragma once

// Lets go of the devices (the shell's shutdownGame), then asks the main loop
// to end. From then on every key read returns at once with no key and every
// wait ends, so nested loops unwind.
void quitGame();
// True once quitGame ran or the window was closed: nested loops leave.
bool gameQuitting();
// The shell's release of the devices and sprite sets, run by quitGame. The
// devices live on floors above this one, so the shell hands it down.
void setQuitRelease(void (*release)());
// Marks the game as ending without a release (the display could not be set up).
void markGameQuitting();
// Forgets an earlier quitGame: for tests, and for the fight runner, whose
// next battle follows one lost (the game over ends the game).
void clearQuitForTests();
