// fuzzHost.h -- a machine for fuzz targets that run the game's own loops: two
// surfaces, a clock that moves at every read, keys from the input, and an end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/hostCalls.h"
#include "display/display.h"
#include "input/input.h"
#include "shell/shell.h"

namespace fuzzhost {

inline std::vector<uint8_t> surfaces(2 * 640 * 480);
inline uint8_t* shown = surfaces.data();
inline uint8_t* hidden = surfaces.data() + 640 * 480;
inline uint8_t palette[768];
inline uint32_t clock = 0;
inline std::vector<int> keys; // one key code per poll, cycled; a 0 is no key
inline size_t polls = 0;
inline size_t pollLimit = 0;
inline bool quit = false;

inline uint8_t* surface(PlatformSurface which)
{
    return which == SURFACE_VISIBLE ? shown : hidden;
}
inline void visibleChanged(int, int) {}
inline void present()
{
    std::swap(shown, hidden);
}
inline void presentUnchanged(int refreshes)
{
    for (int i = 0; i < refreshes; ++i)
        present();
}
inline void setPalette(const uint8_t rgb[768])
{
    std::memcpy(palette, rgb, 768);
}
inline void getPalette(uint8_t rgb[768])
{
    std::memcpy(rgb, palette, 768);
}
inline int displayFailure()
{
    return 0;
}
inline uint32_t clockLimit = 0;
// A battle in which nobody can act reads no key: the clock ends such a run
// as a closed window (or a SIGTERM) would.
inline uint32_t ticks()
{
    clock += 50;
    if (clock >= clockLimit) quit = true;
    return clock;
}
inline void idleUntil(uint32_t) {}
inline void forgetKeyTaps() {}
inline void pollKeyboard(uint8_t out[256])
{
    std::memset(out, 0, 256);
    // Every other poll lets the keys go, so each press is a new press.
    if (!keys.empty() && polls % 2 == 0) out[keys[(polls / 2) % keys.size()] & 0xFF] = 0x80;
    out[0] = 0;
    if (++polls >= pollLimit) quit = true;
}
inline bool quitRequested()
{
    return quit;
}
inline void requestQuit()
{
    quit = true;
}
inline void trace(const std::string&) {}

// Installs the machine with a fresh display and keyboard; the run ends
// (as a closed window ends it) after `limit` polls or `ms` on the clock.
inline void start(const std::vector<int>& keyCodes, size_t limit, uint32_t ms)
{
    keys = keyCodes;
    polls = 0;
    pollLimit = limit;
    clock = 0;
    clockLimit = ms;
    quit = false;
    host = HostCalls{surface,     visibleChanged, present,        presentUnchanged,
                     setPalette,  getPalette,     displayFailure, ticks,
                     idleUntil,   pollKeyboard,   forgetKeyTaps,  quitRequested,
                     requestQuit, trace};
    clearQuitForTests();
    display = new DisplayDevice();
    display->initFullScreen(640, 480, 8);
    input = new InputDevice();
    input->createDevices(true, false, false);
}

inline void stop()
{
    shutdownGame();
    clearQuitForTests();
}

} // namespace fuzzhost
