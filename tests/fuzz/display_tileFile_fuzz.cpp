// Any ".til" image: every frame it yields is whole, and its runs stay inside the frame.
#include <cstddef>
#include <cstdint>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SpriteSet set(nullptr);
    // More frames than any file holds: the file's own end stops the reading.
    decodeTileFile(&set, data, size, 100000);
    for (const Sprite& frame : set.frames) {
        if (frame.pixels.empty()) continue;
        if (frame.pixels.size() != size_t(frame.width) * size_t(frame.height)) __builtin_trap();
        for (size_t i = 0; i + 1 < frame.runs.size(); i += 2)
            if (frame.runs[i] + frame.runs[i + 1] > frame.width) __builtin_trap();
    }
    return 0;
}
