// sdlBackend.cpp -- the SDL backend's table: the window, its keys and the mixer.
#include "platform/sdl/sdlBackend.h"

namespace {

// A window's keys never end the run; closing the window does, as a quit request.
ScriptEnd pollWindowKeys(uint8_t keys[256])
{
    sdlPollKeys(keys);
    return ScriptEnd::NO;
}

} // namespace

const Backend SDL_BACKEND = {
    .name = "sdl",
    .scripted = false,
    .init = sdlInit,
    .shutdown = sdlShutdown,
    .pumpEvents = sdlPumpEvents,
    .visibleChanged = sdlVisibleChanged,
    .refresh = sdlRefresh,
    .refreshStanding = sdlRefreshStanding,
    .ticks = sdlTicks,
    .now = sdlNow,
    .idleUntil = sdlIdleUntil,
    .pollKeys = pollWindowKeys,
    .forgetKeyTaps = sdlForgetKeyTaps,
    .messageBox = sdlMessageBox,
    .audioOpen = sdlAudioOpen,
    .allocatePcmSlots = sdlAllocatePcmSlots,
    .loadPcm = sdlLoadPcm,
    .playPcm = sdlPlayPcm,
    .stopAllPcm = sdlStopAllPcm,
    .releaseAudio = sdlReleaseAudio,
    .musicOpen = sdlMusicOpen,
    .playMidi = sdlPlayMidi,
    .stopMidi = sdlStopMidi,
    .setVolumes = sdlSetVolumes,
    .turboRunning = sdlTurbo,
    .filesChanged = nullptr, // written files stay where they were written
    .speechOpen = sdlSpeechOpen,
    .speak = sdlSpeak,
};
