// webBackend.cpp -- the web backend's table: the canvas, the page's keys and
// pads, Web Audio and the page's synthesizer.
#include "platform/web/webBackend.h"

namespace {

// A page's keys never end the run; F10 in the game or the end of a replay does.
ScriptEnd pollPageKeys(uint8_t keys[256])
{
    webPollKeys(keys);
    return ScriptEnd::NO;
}

// Events reach the game through callbacks while it sleeps, so there is
// never one waiting here; a main loop that only ticks still gives the
// browser its turns.
bool pumpPageEvents()
{
    webYieldIfBusy();
    return false;
}

} // namespace

const Backend WEB_BACKEND = {
    .name = "web",
    .scripted = false,
    .init = webInit,
    .shutdown = webShutdown,
    .pumpEvents = pumpPageEvents,
    .visibleChanged = webVisibleChanged,
    .refresh = webRefresh,
    .refreshStanding = nullptr, // the page's frames are paced one by one
    .ticks = webTicks,
    .now = webNow,
    .idleUntil = webIdleUntil,
    .pollKeys = pollPageKeys,
    .forgetKeyTaps = webForgetKeyTaps,
    .messageBox = webMessageBox,
    .audioOpen = webAudioOpen,
    .allocatePcmSlots = webAllocatePcmSlots,
    .loadPcm = webLoadPcm,
    .playPcm = webPlayPcm,
    .stopAllPcm = webStopAllPcm,
    .releaseAudio = webReleaseAudio,
    .musicOpen = webMusicOpen,
    .playMidi = webPlayMidi,
    .stopMidi = webStopMidi,
    .setVolumes = webSetVolumes,
    .turboRunning = webTurbo,
    .filesChanged = webFilesChanged,
    .speechOpen = webSpeechOpen,
    .speak = webSpeak,
};
