// screenConvert.h -- the 8-bit visible image turned into 32-bit colour, only where it changed.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/screenBlocks.h"

// What the window shows now: the image and the palette it was converted in.
// A window refresh converts only the rows that differ from it.
struct ShownScreen {
    uint8_t image[SCREEN_WIDTH * SCREEN_HEIGHT];
    uint8_t rgb[768];
    uint64_t rowColours[SCREEN_HEIGHT][4]; // which palette entries each row uses,
    bool coloursKnown[SCREEN_HEIGHT];      // once found
    bool valid = false;                    // false: nothing shown yet, every row must be converted
    // Refreshes in a row that moved colours over the same image (a fade), and
    // that image's distinct runs of pixels, found at the second of them.
    int paletteSteps = 0;
    ShownBlocks blocks;
};

// 0xAARRGGBB for each of the 256 palette entries (r g b r g b ...).
void buildColourTable(const uint8_t rgb[768], uint32_t colour[256]);
// Converts rows first..end-1 of `image` into `pixels`, whose row `first`
// starts at `pixels` and rows are `pitch` bytes apart (both multiples of 4).
void convertRows(const uint8_t* image, const uint32_t colour[256], uint8_t* pixels, int pitch,
                 int first, int end);
// The same at a whole scale, for the window's own pixels: every pixel
// `scale` pixels wide and every row `scale` rows high, row `first` starting
// at `pixels`; written with streaming stores, bypassing our cache.
void convertRowsScaled(const uint8_t* image, const uint32_t colour[256], uint8_t* pixels, int pitch,
                       int first, int end, int scale);
// The same for a window that keeps what was written into it, within the band
// [first, end) that changedRows found, before markShown: only the rows in it
// whose pixels or colours changed are written.
void convertChangedScaled(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768],
                          const uint32_t colour[256], uint8_t* pixels, int pitch, int first,
                          int end, int scale, int mayFirst, int mayEnd);
// The band of rows [first, end) that holds every row whose pixels, or the
// colour of one of whose pixels, differ from what is shown; first == end
// when nothing changed. The caller vouches that pixels outside rows
// [mayFirst, mayEnd) are the ones shown: there only colours are compared.
void changedRows(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768], int mayFirst,
                 int mayEnd, int& first, int& end);
// Notes rows [first, end) of `image` and the palette as shown.
void markShown(ShownScreen& shown, const uint8_t* image, const uint8_t rgb[768], int first,
               int end);
