// heldImages.cpp -- two window images drawn into in turn, each given the rows it lacks.
#include "platform/heldImages.h"

#include <algorithm>

void heldMayChange(HeldImages& images, int first, int end)
{
    for (int i = 0; i < 2; ++i) {
        images.mayFirst[i] = std::min(images.mayFirst[i], std::max(first, 0));
        images.mayEnd[i] = std::max(images.mayEnd[i], std::min(end, SCREEN_HEIGHT));
    }
}

void heldForget(HeldImages& images)
{
    images.held[0].valid = images.held[1].valid = false;
}

bool heldBandToShow(HeldImages& images, const uint8_t* image, const uint8_t rgb[768], int& first,
                    int& end)
{
    int shown = images.latest;
    changedRows(images.held[shown], image, rgb, images.mayFirst[shown], images.mayEnd[shown], first,
                end);
    if (first != end) return true;
    images.mayFirst[shown] = SCREEN_HEIGHT; // the window holds the image exactly
    images.mayEnd[shown] = 0;
    return false;
}

void heldDraw(HeldImages& images, int index, const uint8_t* image, const uint8_t rgb[768],
              const uint32_t colour[256], uint8_t* pixels, int pitch, int scale, int first, int end)
{
    ShownScreen& held = images.held[index];
    // Rows outside [mayFirst, mayEnd) hold the image already.
    int mayFirst = images.mayFirst[index], mayEnd = images.mayEnd[index];
    if (index != images.latest) changedRows(held, image, rgb, mayFirst, mayEnd, first, end);
    if (end > first)
        convertChangedScaled(held, image, rgb, colour, pixels + size_t(first) * scale * pitch,
                             pitch, first, end, scale, mayFirst, mayEnd);
    // Of the pixels only rows that may have changed are kept again: a palette
    // step converts every row but changes no pixel.
    if (held.valid) {
        first = std::max(first, mayFirst);
        end = std::max(first, std::min(end, mayEnd));
    }
    markShown(held, image, rgb, first, end);
    images.mayFirst[index] = SCREEN_HEIGHT;
    images.mayEnd[index] = 0;
    images.latest = index;
}
