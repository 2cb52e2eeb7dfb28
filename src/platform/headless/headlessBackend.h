// headlessBackend.h -- the machine without a window: virtual clock and key script.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// What a keyboard poll of the script asks of the run.
enum class ScriptEnd { NO, RAN_OUT, QUIT_COMMAND };

bool headlessInit(const PlatformOptions& options, std::string& error);
void headlessShutdown();
uint32_t headlessTicks();   // advances the clock 1 ms
uint32_t headlessNow();     // the clock, untouched (for the trace)
void headlessWaitRefresh(); // on to the next 1/60 s boundary
ScriptEnd headlessPollKeys(uint8_t keys[256]);
// The first 1/60 s boundary after `now` (in ms, rounded up).
uint64_t nextRefreshBoundary(uint64_t now);
