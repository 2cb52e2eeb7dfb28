// sequences.h -- the title and opening, the ending and game over.
#pragma once

// Plays the title once (returns at once when it has been shown).
void runTitleSequence();
void runEnding();
void runGameOver();
