// heldImages.h -- what each of two window images holds, for a window sent from either in turn.
#pragma once

#include <cstdint>

#include "platform/screenConvert.h"

// Two images of the window's pixels, drawn into and sent (whole or a band
// of rows) one at a time; the window shows what was sent last. Each keeps a
// record of what it holds and the rows of the visible image that may have
// changed since it was drawn, so an image drawn into after the other one was
// shown gets what it missed meanwhile.
struct HeldImages {
    ShownScreen held[2];
    int mayFirst[2] = {0, 0}, mayEnd[2] = {SCREEN_HEIGHT, SCREEN_HEIGHT};
    int latest = 0; // the one sent last
};

// Rows [first, end) of the visible image may have changed.
void heldMayChange(HeldImages& images, int first, int end);
// Neither image holds anything known: every row is converted again.
void heldForget(HeldImages& images);
// The band of rows [first, end) in which the window differs from `image`
// in the palette `rgb`; false when it differs nowhere.
bool heldBandToShow(HeldImages& images, const uint8_t* image, const uint8_t rgb[768], int& first,
                    int& end);
// Brings image `index` up to `image` in `rgb` (`colour` its pixels): only
// the rows it lacks are converted, at a whole `scale`, the picture's row 0
// at `pixels`. [first, end) is the band heldBandToShow found; the image is
// then the one the window shows once sent.
void heldDraw(HeldImages& images, int index, const uint8_t* image, const uint8_t rgb[768],
              const uint32_t colour[256], uint8_t* pixels, int pitch, int scale, int first,
              int end);
