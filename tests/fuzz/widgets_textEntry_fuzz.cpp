// Any "say.txt"/"demo.txt" image, looked up with a key taken from its first bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "widgets/widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t keyLength = size < 4 ? size : 4;
    std::string key(reinterpret_cast<const char*>(data), keyLength);
    std::string image(reinterpret_cast<const char*>(data) + keyLength, size - keyLength);
    for (const std::string& line : findTextEntry(image, key.c_str()))
        if (line.size() > 78) __builtin_trap(); // one read never exceeds the buffer
    return 0;
}
