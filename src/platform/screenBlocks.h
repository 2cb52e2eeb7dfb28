// screenBlocks.h -- the shown image as its distinct eight-pixel runs, coloured once per palette
// step.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A fade changes the colours of every refresh for two to four seconds while
// the image stands still. Pictures and field views repeat a few thousand
// distinct runs of eight pixels at most (tiles, flat areas), so such a step
// looks up the colours of each distinct run once and copies them to every
// place the run is used, instead of looking up every pixel.
constexpr int BLOCK_PIXELS = 8;
constexpr int BLOCKS_PER_ROW = SCREEN_WIDTH / BLOCK_PIXELS;
// More distinct runs than this (a noisy picture) and the lookups would no
// longer be fewer than the pixel by pixel way: the image is converted as usual.
constexpr int MAX_DISTINCT_BLOCKS = 8192;

struct ShownBlocks {
    enum State : uint8_t { UNKNOWN, KNOWN, TOO_MANY };
    State state = UNKNOWN;
    bool colouredAsShown = false; // `colours` are what the window shows for each run
    int count = 0;
    uint16_t at[SCREEN_HEIGHT][BLOCKS_PER_ROW]; // which distinct run is at each place
    uint64_t pixels[MAX_DISTINCT_BLOCKS];       // each run's eight palette entries
    alignas(16) uint32_t colours[MAX_DISTINCT_BLOCKS][BLOCK_PIXELS]; // in the last palette given
    bool moved[MAX_DISTINCT_BLOCKS]; // its colours changed at the last colouring
};

// Finds the distinct runs of `image`; state becomes KNOWN, or TOO_MANY.
void findBlocks(ShownBlocks& blocks, const uint8_t* image);
// Every distinct run's colours through `colour` (32-bit pixels by palette
// entry), noting which runs moved; all of them unless colouredAsShown.
void colourBlocks(ShownBlocks& blocks, const uint32_t colour[256]);
// Row y from the runs' colours into the window at `out`, each pixel `scale`
// (1 or 2) pixels wide and rows `scale` high, `pitch` bytes apart; `out` and
// `pitch` 16-byte aligned. Pairs of runs that did not move are left as the
// window has them. Streaming stores: the caller fences.
void streamBlockRow(const ShownBlocks& blocks, int y, uint8_t* out, int pitch, int scale);
