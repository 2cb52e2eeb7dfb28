// Any "112.pal" image fills exactly 768 bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> rgb(768);
    decodePaletteFile(data, size, rgb.data());
    return 0;
}
