// hostCalls.h -- the platform calls made by the game's lower floors: the display, the input, the
// quit.
//
// They go through this table so that a test can stand in for the machine
// (its own surfaces, a clock it steps, keys it scripts) without a backend.
// The game itself never changes it: every entry is the platform function.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct HostCalls {
    uint8_t* (*surface)(PlatformSurface which);
    void (*visibleChanged)(int firstRow, int endRow);
    void (*present)();
    void (*presentUnchanged)(int refreshes);
    void (*setPalette)(const uint8_t rgb[768]);
    void (*getPalette)(uint8_t rgb[768]);
    int (*displayFailure)();
    uint32_t (*ticks)();
    void (*idleUntil)(uint32_t deadline);
    void (*pollKeyboard)(uint8_t keys[256]);
    void (*forgetKeyTaps)();
    bool (*quitRequested)();
    void (*requestQuit)();
    void (*trace)(const std::string& line);
};

extern HostCalls host;
// The platform's own functions, for putting the table back.
HostCalls platformHostCalls();
