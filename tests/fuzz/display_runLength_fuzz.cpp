// Any run-length picture (open1.dta, back.pcx ...) decodes inside its 640x480 buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exact-size heap buffer, so the address checker sees any write past it.
    std::vector<uint8_t> image(640 * 480);
    decodeRunLengthImage(data, size, image.data());
    return 0;
}
