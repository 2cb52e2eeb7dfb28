// headlessBackend.cpp -- no window, no devices: a virtual clock that moves
// only when the game looks at it, and keys played from a script.
#include "platform/headless/headlessBackend.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/keyScript.h"
#include "platform/pngShot.h"

namespace {

// Runs the game on a clock that moves only through calls made here: one millisecond for a tick or
// keyboard poll, or a jump to the next refresh. headlessInit resets clock and script player, and
// each poll then lets the player fill the keys and carries out the command it returns.
uint64_t clockMs = 0;
ScriptPlayer player;

void takeShot(const std::string& path)
{
    uint8_t rgb[768];
    platformShownPalette(rgb);
    std::string error;
    if (!writeScreenPng(path, platformSurface(SURFACE_VISIBLE), rgb, error)) {
        std::fprintf(stderr, "ravmel: %s\n", error.c_str());
        platformOutputFailed();
    }
}

void takeState(const std::string& path)
{
    if (!platformDumpState(path)) {
        std::fprintf(stderr, "ravmel: cannot write the state %s\n", path.c_str());
        platformOutputFailed();
    }
}

} // namespace

uint64_t nextRefreshBoundary(uint64_t now)
{
    // The + 1 makes the boundary later than now even when now is on one: 0 gives 17, 17 gives 34
    // and 34 gives 50.
    uint64_t frame = now * 60 / 1000 + 1;
    return (frame * 1000 + 59) / 60;
}

bool headlessInit(const PlatformOptions& options, std::string& error, int&)
{
    clockMs = 0;
    player = ScriptPlayer();
    return options.scriptFile.empty() || loadKeyScript(options.scriptFile, player.commands, error);
}

void headlessShutdown()
{
    player = ScriptPlayer();
}

uint32_t headlessTicks()
{
    // Each look advances the time, so a loop waiting for a later tick comes to an end.
    return static_cast<uint32_t>(++clockMs);
}

uint32_t headlessNow()
{
    return static_cast<uint32_t>(clockMs);
}

void headlessWaitRefresh()
{
    clockMs = nextRefreshBoundary(clockMs);
}

ScriptEnd headlessPollKeys(uint8_t keys[256])
{
    ++clockMs;
    const ScriptCommand* cmd = playScriptPoll(player, clockMs, keys);
    if (cmd && cmd->op == ScriptOp::SHOT) takeShot(cmd->file);
    if (cmd && cmd->op == ScriptOp::STATE) takeState(cmd->file);
    // Tested before player.ended, so an explicit quit is reported as one even if the script is
    // finished too.
    if (cmd && cmd->op == ScriptOp::QUIT) return ScriptEnd::QUIT_COMMAND;
    return player.ended ? ScriptEnd::RAN_OUT : ScriptEnd::NO;
}

namespace {

bool noEvents()
{
    return false;
}
void nothingToShow(int, int) {}
void restNever(uint32_t) {}
// A script's tap is down for one poll and up for the next: none is ever missed.
void noTapsToForget() {}

} // namespace

const Backend HEADLESS_BACKEND = {
    .name = "headless",
    .scripted = true,
    .init = headlessInit,
    .shutdown = headlessShutdown,
    .pumpEvents = noEvents,
    .visibleChanged = nothingToShow,
    .refresh = headlessWaitRefresh,
    .refreshStanding = nullptr, // each refresh moves the virtual clock as it always does
    .ticks = headlessTicks,
    .now = headlessNow,
    .idleUntil = restNever,
    .pollKeys = headlessPollKeys,
    .forgetKeyTaps = noTapsToForget,
    .messageBox = printMessageBox,
    .audioOpen = headlessAudioOpen,
    .allocatePcmSlots = headlessAllocatePcmSlots,
    .loadPcm = headlessLoadPcm,
    .playPcm = headlessPlayPcm,
    .stopAllPcm = headlessStopAllPcm,
    .releaseAudio = headlessReleaseAudio,
    .musicOpen = headlessMusicOpen,
    .playMidi = headlessPlayMidi,
    .stopMidi = headlessStopMidi,
    .setVolumes = nullptr,
    .turboRunning = nullptr,
    .filesChanged = nullptr, // written files stay where they were written
    .speechOpen = nullptr,   // a scripted run speaks into its trace only
    .speak = nullptr,
};
