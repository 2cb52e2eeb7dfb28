// hostCalls.cpp -- the table of platform calls, filled with the platform's functions.
#include "core/hostCalls.h"

namespace {

// Aggregate of function addresses: constant-initialised, so it is ready
// before any other static object could use it.
const HostCalls PLATFORM_CALLS = {
    platformSurface,     platformVisibleChanged, platformPresent,        platformPresentUnchanged,
    platformSetPalette,  platformGetPalette,     platformDisplayFailure, platformTicks,
    platformIdleUntil,   platformPollKeyboard,   platformForgetKeyTaps,  platformQuitRequested,
    platformRequestQuit, platformTrace,
};

} // namespace

HostCalls host = PLATFORM_CALLS;

HostCalls platformHostCalls()
{
    return PLATFORM_CALLS;
}
