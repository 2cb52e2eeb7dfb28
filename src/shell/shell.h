// shell.h -- start-up, the idle loop's tick, the key dispatch and shut-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/quit.h"

extern int32_t keyTickCounter;
extern int32_t wanderTickCounter;

// Creates the display, input and sound devices, then loads the assets.
// Returns false when the display could not be set up (the program ends).
bool initGame();
void loadAssets();
// One pass of the idle loop; true when the game ended in this pass.
bool gameTick();
// Releases sprite sets, display and input; safe to call twice.
void shutdownGame();
// Runs the field command bound to a key code (the dispatch table).
void dispatchFieldKey(int key);
// The program's own main loop over a platform that is already open.
int runMainLoop();
// A saved state to start from instead of the title (--continue, a replay
// that carries one). False, and nothing kept, for an image that is not a
// valid state.
bool setStartingState(const uint8_t* bytes, size_t size);
// Takes the starting state set above, loads its map and shows the field.
void continueFromStartingState();
// The game's rules as JSON (rulesReport.cpp): what the talk, search and item
// rules do under each story flag they read, and the encounter, travel and
// entrance tables, for the data directory set.
std::string rulesAsJson();
// Tests only: every mutable global of the game as the program starts with it
// (HACKING.md lists them); the platform shut down, the fake host taken away.
void resetGameForTests();
