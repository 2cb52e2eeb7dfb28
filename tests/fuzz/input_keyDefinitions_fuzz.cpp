// Any "quorlin.kdf" image fills only the two key tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> directions(4), buttons(4);
    decodeKeyDefinitions(data, size, directions.data(), buttons.data());
    return 0;
}
