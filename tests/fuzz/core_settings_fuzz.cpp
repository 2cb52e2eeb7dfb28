// Any "settings.ini": parsed line by line; the options page then writes what it set back onto
// the same text, line by line, and the text reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/comfortSettings.h"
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
    // The writer leaves a file longer than any settings file alone.
    if (size > 64 * 1024) return 0;
    std::string written = text;
    written = withSetting(written, "fullscreen", settings.windowed ? "no" : "yes");
    written = withSetting(written, "scale", std::to_string(settings.scale));
    written = withSetting(written, "music_volume", std::to_string(settings.musicVolume));
    written = withSetting(written, "effect_volume", std::to_string(settings.effectVolume));
    written = withSetting(written, "drawing", settings.drawing);
    if (!settings.soundFont.empty())
        written = withSetting(written, "soundfont", settings.soundFont);
    Settings again;
    parseSettings(written, "settings.ini", again, problems);
    if (again.windowed != settings.windowed || again.scale != settings.scale ||
        again.soundFont != settings.soundFont || again.musicVolume != settings.musicVolume ||
        again.effectVolume != settings.effectVolume || again.drawing != settings.drawing)
        __builtin_trap();
    return 0;
}
