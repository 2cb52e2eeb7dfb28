// shell.h -- start-up, the idle loop's tick, the key dispatch and shut-down.
#pragma once

#include <cstddef>
#include <cstdint>

class DisplayDevice;
class InputDevice;
class SoundBank;
class SpriteSet;

extern DisplayDevice* display;
extern InputDevice* input;
extern SoundBank* soundBank;
extern SpriteSet* landSprites;
extern SpriteSet* characterSprites;
extern SpriteSet* battleSprites;
extern SpriteSet* frameSprites;
extern int32_t keyTickCounter;
extern int32_t wanderTickCounter;
extern uint8_t titleShown;

// Creates the display, input and sound devices, then loads the assets.
// Returns false when the display could not be set up (the program ends).
bool initGame();
void loadAssets();
// One pass of the idle loop; true when the game ended in this pass.
bool gameTick();
// Releases sprite sets, display and input; safe to call twice.
void shutdownGame();
// shutdownGame, then asks the main loop to end. From then on every key read
// returns at once with no key and every wait ends, so nested loops unwind.
void quitGame();
// True once quitGame ran or the window was closed: nested loops leave.
bool gameQuitting();
// Tests only: forgets an earlier quitGame.
void clearQuitForTests();
// Runs the field command bound to a key code (the dispatch table).
void dispatchFieldKey(int key);
// The program's own main loop over a platform that is already open.
int runMainLoop();
// A saved state to start from instead of the title (--continue, a replay
// that carries one). False, and nothing kept, for an image that is not a
// valid state.
bool setStartingState(const uint8_t* bytes, size_t size);
bool hasStartingState();
// Takes the starting state set above, loads its map and shows the field.
void continueFromStartingState();
