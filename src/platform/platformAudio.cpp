// platformAudio.cpp -- the sound calls of platform.h: backend choice and trace events.
#include "platform/audioBackends.h"
#include "platform/backend.h"

namespace {
// Checks each sound call, hands it to the backend in use and writes the trace events.
// platformAudioOpen must succeed first; until then loading and music calls fail with a reason, and
// the others do nothing. Every call goes through ready(), which compares the backend that opened
// the device with the current one. playingPiece links platformPlayMidi with platformStopMidi, so
// that a stop reaches the backend only after a start.
std::string playingPiece;  // the piece now playing, "" when none
bool audioOpen = false;
bool openedHeadless = false;  // which backend the device was opened on

// The device counts as open only on the backend that opened it, so a run
// that switches backends (tests do) never calls into a closed mixer.
bool ready() { return audioOpen && openedHeadless == platformIsHeadless(); }
}  // namespace

bool pcmFormatSupported(const PcmFormat& f)
{
    // blockAlign must match exactly: 2 channels of 16 bits need 2 * 16 / 8 = 4 bytes, so padded
    // frames are refused.
    return f.formatTag == 1 && f.channels >= 1 && f.channels <= 8 && f.samplesPerSecond >= 1000 &&
           f.samplesPerSecond <= 384000 &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

bool platformAudioOpen(std::string& error)
{
    if (ready()) return true;
    // A name left from a device opened on the other backend is forgotten, or a later stop would
    // reach a device that never started the piece.
    playingPiece.clear();
    openedHeadless = platformIsHeadless();
    audioOpen = openedHeadless ? headlessAudioOpen(error) : sdlAudioOpen(error);
    return audioOpen;
}

void platformAllocatePcmSlots(int count)
{
    if (!ready()) return;
    if (count < 0) count = 0;
    platformIsHeadless() ? headlessAllocatePcmSlots(count) : sdlAllocatePcmSlots(count);
}

bool platformLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                     std::string& error)
{
    if (!ready()) {
        error = "the sound device is not open";
        return false;
    }
    if (!pcmFormatSupported(format)) {
        error = "unsupported sample format";
        return false;
    }
    // The format check above ensures that blockAlign is at least 1, so empty data is refused here
    // as well.
    if (!data || size < format.blockAlign) {
        error = "no whole sample frame";
        return false;
    }
    return platformIsHeadless() ? headlessLoadPcm(slot, format, data, size, error)
                                : sdlLoadPcm(slot, format, data, size, error);
}

void platformPlayPcm(int slot)
{
    if (!ready()) return;
    bool played = platformIsHeadless() ? headlessPlayPcm(slot) : sdlPlayPcm(slot);
    // The backend decides whether the slot can play; a refused one leaves no trace line.
    if (played) platformWriteTrace("sound " + std::to_string(slot));
}

void platformStopAllPcm()
{
    if (!ready()) return;
    platformIsHeadless() ? headlessStopAllPcm() : sdlStopAllPcm();
}

void platformReleaseAudio()
{
    if (!ready()) return;
    // audioOpen stays true, so music calls still pass ready() afterwards.
    platformIsHeadless() ? headlessReleaseAudio() : sdlReleaseAudio();
}

bool platformMusicOpen(std::string& error)
{
    if (!ready()) {
        error = "the sound device is not open";
        return false;
    }
    return platformIsHeadless() ? headlessMusicOpen(error) : sdlMusicOpen(error);
}

bool platformPlayMidi(const uint8_t* data, size_t size, int plays, const std::string& name,
                      std::string& error)
{
    // The old piece stops even if the new one is then refused.
    platformStopMidi();
    if (!ready()) {
        error = "the sound device is not open";
        return false;
    }
    if (!data || size == 0) {
        error = "empty piece";
        return false;
    }
    if (plays < 1) plays = 1;
    bool ok = platformIsHeadless() ? headlessPlayMidi(data, size, plays, error)
                                   : sdlPlayMidi(data, size, plays, error);
    if (!ok) return false;
    // Set only after a successful start, so a failed one leaves nothing for platformStopMidi to
    // stop.
    playingPiece = name;
    platformWriteTrace("music start " + name);
    return true;
}

void platformStopMidi()
{
    if (playingPiece.empty() || !ready()) return;
    platformIsHeadless() ? headlessStopMidi() : sdlStopMidi();
    // Clearing the name makes a second stop do nothing, so each start gets at most one "music
    // stop" line.
    playingPiece.clear();
    platformWriteTrace("music stop");
}
