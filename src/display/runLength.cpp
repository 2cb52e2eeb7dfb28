// runLength.cpp -- the run-length picture coding shared by back.pcx and the .dta pictures.
#include <cstdint>

#include "display/display.h"
#include "platform/platform.h"

namespace {

constexpr size_t HEADER_SIZE = 128;
constexpr int64_t SCREEN_PIXELS = int64_t{SCREEN_WIDTH} * SCREEN_HEIGHT;

int32_t readInt32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

} // namespace

void decodeRunLengthImage(const uint8_t* bytes, size_t size, uint8_t* image)
{
    if (!bytes || size < HEADER_SIZE) return;
    // A header whose sides are not positive describes no pixels at all.
    int64_t columns = int64_t{readInt32(bytes + 12)} + 1;
    int64_t rows = int64_t{readInt32(bytes + 16)} + 1;
    if (columns <= 0 || rows <= 0) return;
    int64_t wanted = columns * rows;
    int64_t stored = 0;
    size_t at = HEADER_SIZE;
    while (stored < wanted && stored < SCREEN_PIXELS && at < size) {
        uint8_t b = bytes[at++];
        if ((b & 0xC0) != 0xC0) {
            image[stored++] = b;
            continue;
        }
        if (at >= size) break; // a run code with its value byte cut off
        uint8_t value = bytes[at++];
        for (int n = b & 0x3F; n > 0 && stored < SCREEN_PIXELS; --n)
            image[stored++] = value;
    }
}
