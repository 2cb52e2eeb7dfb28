// sequences.h -- the title and opening, the ending and game over.
#pragma once

#include <cstdint>

// Set once the title has run (or a saved game started without it).
extern uint8_t titleShown;

// Plays the title once (returns at once when it has been shown).
void runTitleSequence();
void runEnding();
void runGameOver();
