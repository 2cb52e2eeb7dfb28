// shell.h -- start-up, the idle loop's tick, the key dispatch and shut-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle.h"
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
// The fight runner (fightRunner.cpp): `runs` battles of the party of a
// state image (a valid one, 4207 bytes) against `count` enemies of one type,
// as an encounter brings them, the random sequence started at `seed`. One
// line of JSON a battle on the standard output: its end (won, lost, or
// undecided after 200 rounds), its rounds, the hit points the party lost.
// Returns the exit code; a data problem is named on stderr.
struct FightRequest {
    int enemyType = 0; // 1..22
    int count = 1;     // 1..4
    int runs = 1;
    uint32_t seed = 1;
    bool full = false; // the careful player's orders, else plain blows
};
int runFights(const std::vector<uint8_t>& image, const FightRequest& request);
// The chooser's orders (fightChooser.cpp). Plain: a blow at the nearest
// enemy in reach, else a step forward. Full: wake or revive, heal, attack
// spells, the armour-breaking move, tonics, then the plain blow.
BattleOrder plainOrder(int hero, bool again);
BattleOrder fullOrder(int hero, bool again);
// Tests only: every mutable global of the game as the program starts with it
// (HACKING.md lists them); the platform shut down, the fake host taken away.
void resetGameForTests();
