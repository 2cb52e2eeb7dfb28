// Any "user-dirs.dirs": the pictures line is found or not, and what it names is one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string dir = picturesFromUserDirsText(text, "/home/player");
    if (dir.find('\n') != std::string::npos || dir.size() > size + 12) __builtin_trap();
    return 0;
}
