// backend.h -- what the platform layer's own files share; never included by game code.
#pragma once

#include <string>

#include "platform/platform.h"

// True when platformInit chose the headless machine.
bool platformIsHeadless();
const PlatformOptions& platformOptions();
// Appends one line to the event trace (no-op without --trace). The line is
// prefixed with the clock: "<ms> <event>". Events in use:
//   key <code> down | key <code> up     a key change seen by a keyboard poll
//   sound <slot>                        an effect slot played
//   music start <file> | music stop     a piece started or stopped
//   messagebox <caption> | <text>       a message box (UTF-8)
//   present                             a frame presented
//   fade <out|in|towhite|fromwhite>     a palette effect began
//   drawing <card|window|software>      who draws the window: the graphics
//                                       card, we into its pixels, SDL's
//                                       software renderer
//   signal TERM | signal INT            SIGTERM or SIGINT asked the run to end
//   quit                                the run is ending
void platformWriteTrace(const std::string& event);

// Checks what can be checked before the game starts (the script, the
// replay file); false with a message that names the file and the line.
bool platformCheckOptions(const PlatformOptions& options, std::string& error);
// Writes a state dump through the shell's hook; false when none is set or it failed.
bool platformDumpState(const std::string& path);
// The clock as the trace shows it, without advancing the virtual clock.
uint32_t platformTraceClock();
