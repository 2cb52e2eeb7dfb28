// backend.h -- what a platform backend provides, and what the common part offers it.
//
// The common part (platform.cpp, platformAudio.cpp) implements platform.h:
// the two surfaces, the live palette, the quit request, the event trace, the
// recording and replay of keys, the checks on sound formats. Everything that
// needs a machine goes through one Backend table. Each backend is a library
// of its own with its table and nothing of another backend:
//   sdl/       a real window, audio through SDL2_mixer, keys and game pads
//   headless/  a virtual clock, keys from a script, a silent sound device
//   web/       a page's canvas, keys and pads, Web Audio, saves in IndexedDB
// A new backend is one more library of the same shape: its table below, its
// files in its own folder, and a choice file.
//
// Which table serves a run is fixed when the program links: it links exactly
// one choice file, which defines chooseBackend (headless/headlessOnly.cpp,
// sdl/windowOrHeadless.cpp, web/webOnly.cpp). Never included by game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

// What a keyboard poll asks of the run.
enum class ScriptEnd { NO, RAN_OUT, QUIT_COMMAND };

struct Backend {
    const char* name; // "sdl", "headless", ...
    // Keys come from a script on a virtual clock. Such keys are added to a
    // replay's; a window's keys are left out, so a replay plays as recorded.
    bool scripted;

    // Opens the machine for a run. False with a short English reason in
    // `error`; then `failure` says what failed (1..4, see platformDisplayFailure).
    bool (*init)(const PlatformOptions& options, std::string& error, int& failure);
    // Closes what init opened; the common part calls it once per init.
    void (*shutdown)();
    // Handles waiting window events without blocking; true when one was waiting.
    bool (*pumpEvents)();

    // Rows [firstRow, endRow) of the visible surface may have changed.
    void (*visibleChanged)(int firstRow, int endRow);
    // Waits for the next vertical refresh, then shows the visible surface in
    // the live palette (a virtual clock moves on to the next 1/60 s boundary).
    void (*refresh)();
    // `count` refreshes in a row at which the image stands: waits for the
    // last, showing the visible surface only then, in one nap where the
    // machine allows. Null: the common part calls refresh `count` times.
    void (*refreshStanding)(int count);

    // Milliseconds since init; a virtual clock advances 1 ms at each read.
    uint32_t (*ticks)();
    // The same clock for the trace, without moving a virtual clock.
    uint32_t (*now)();
    // Rests until about `deadline` (a ticks value) without passing it.
    void (*idleUntil)(uint32_t deadline);
    // Fills keys[code] (PC set-1 codes, 0x80 = down) for this poll and says
    // whether the script ended the run.
    ScriptEnd (*pollKeys)(uint8_t keys[256]);
    // Drops the keys pressed and let go since the last poll (keys still held
    // stay down). Not called during a replay.
    void (*forgetKeyTaps)();

    // A modal box with one OK button (both texts UTF-8).
    void (*messageBox)(const std::string& captionUtf8, const std::string& textUtf8);

    // Sound, called only with a device this table opened. Formats and sizes
    // are checked by the common part before loadPcm and playMidi.
    bool (*audioOpen)(std::string& error);
    void (*allocatePcmSlots)(int count);
    bool (*loadPcm)(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                    std::string& error);
    // True when the slot held samples and now plays from its start.
    bool (*playPcm)(int slot);
    void (*stopAllPcm)();
    void (*releaseAudio)();
    bool (*musicOpen)(std::string& error);
    bool (*playMidi)(const uint8_t* data, size_t size, int plays, std::string& error);
    void (*stopMidi)();
    // The volumes (0..100) changed while playing; null where sound is silent.
    void (*setVolumes)(int musicPercent, int effectPercent);

    // True while the fast pace runs; null where there is none (headless).
    bool (*turboRunning)();

    // A file the game writes (a save, error.txt) was just written; a backend
    // whose files live elsewhere (the page's IndexedDB) keeps them now.
    // Null where written files stay where they were written.
    void (*filesChanged)();

    // The system's speech: open it (false with the reason when there is
    // none) and say a UTF-8 text. Null where the backend has no speech.
    bool (*speechOpen)(std::string& error);
    void (*speak)(const std::string& utf8, bool interrupt);
};

// The backends' tables, each defined by its own library.
extern const Backend HEADLESS_BACKEND;
extern const Backend SDL_BACKEND;
extern const Backend WEB_BACKEND;

// The table for a run (`headless` as PlatformOptions::headless asks), from
// the one choice file the program linked.
const Backend& chooseBackend(bool headless);

// ----------------------------------------- what the common part offers backends

const PlatformOptions& platformOptions();
// The table of the latest platformInit; before the first, the one a run
// without --headless gets (sound can be opened before the platform is).
const Backend& platformBackend();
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
//   speak <text> | speak stop           a text said (speech on), or cut off
//   text <x> <y> <text> | menu <rows>   with speech on: a text drawn, a menu opened
//   quit                                the run is ending
void platformWriteTrace(const std::string& event);
// Writes a state dump through the shell's hook; false when none is set or it failed.
bool platformDumpState(const std::string& path);
// A file the run was asked to write (a script's shot or state) could not be
// written: said by the caller, the run ends with exit code 1 (platformShutdown).
void platformOutputFailed();
// The clock as the trace shows it, without advancing the virtual clock.
uint32_t platformTraceClock();
// The colours the image is shown in: the live palette through the colour
// filter (the live palette itself while it is off).
void platformShownPalette(uint8_t rgb[768]);
// The live palette through the colour filter (colourFilter.cpp), and the
// 3x3 matrix a correcting filter multiplies each colour by (the identity
// for OFF and CONTRAST).
void filterColours(ColourFilter filter, const uint8_t in[768], uint8_t out[768]);
void colourFilterMatrix(ColourFilter filter, float out[3][3]);
// A message box where there is no screen: one line on stderr.
void printMessageBox(const std::string& captionUtf8, const std::string& textUtf8);
// Formats every backend takes: PCM, 1..8 channels, 8/16/32 bits, one frame a block.
bool pcmFormatSupported(const PcmFormat& format);
