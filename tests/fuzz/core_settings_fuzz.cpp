// Any "settings.ini": parsed line by line, and what it set is written out and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Settings settings;
    std::vector<std::string> problems;
    parseSettings(text, "settings.ini", settings, problems);
    if (settings.scale < 0 || settings.scale > 16 || settings.musicVolume < 0 ||
        settings.musicVolume > 100 || settings.effectVolume < 0 || settings.effectVolume > 100)
        __builtin_trap();
    Settings again;
    std::vector<std::string> none;
    parseSettings(formatSettings(settings), "settings.ini", again, none);
    if (!none.empty() || again.windowed != settings.windowed || again.scale != settings.scale ||
        again.soundFont != settings.soundFont || again.musicVolume != settings.musicVolume ||
        again.effectVolume != settings.effectVolume)
        __builtin_trap();
    return 0;
}
