// platformAudio.cpp -- the sound calls of platform.h: checks, the backend's device, trace events.
#include "platform/backend.h"

namespace {
// Set only once the backend has accepted a piece. A piece that ends by itself keeps its name here
// until the next stop or a fresh open.
std::string playingPiece;          // the piece now playing, "" when none
// Null before the first successful open and again after a failed one, which makes ready() false.
const Backend* openedOn = nullptr; // the backend whose device is open

// The device counts as open only on the backend that opened it, so a run
// that switches backends (tests do) never calls into a closed mixer.
bool ready()
{
    return openedOn == &platformBackend();
}
// Call only after ready() has returned true, since openedOn may be null otherwise.
const Backend& device()
{
    return *openedOn;
}
} // namespace

bool pcmFormatSupported(const PcmFormat& f)
{
    // The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
    // The smallest format that passes has a block of 1 byte, so later code can rely on it not
    // being zero.
    return f.formatTag == 1 && f.channels >= 1 && f.channels <= 8 && f.samplesPerSecond >= 1000 &&
           f.samplesPerSecond <= 384000 &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32) &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

bool platformAudioOpen(std::string& error)
{
    if (ready()) return true;
    // A name left from another backend's device would make platformStopMidi stop a piece the new
    // device never started.
    playingPiece.clear();
    const Backend& backend = platformBackend();
    // A failed open leaves null, so the calls below do nothing or report an error, and the next
    // open tries again.
    openedOn = backend.audioOpen(error) ? &backend : nullptr;
    return openedOn != nullptr;
}

void platformAllocatePcmSlots(int count)
{
    if (!ready()) return;
    if (count < 0) count = 0;
    device().allocatePcmSlots(count);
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
    // This also refuses a size of 0, because blockAlign is at least 1 by now. With 4-byte frames 3
    // bytes fail, while 6 pass on to the backend with their odd tail.
    if (!data || size < format.blockAlign) {
        error = "no whole sample frame";
        return false;
    }
    return device().loadPcm(slot, format, data, size, error);
}

void platformPlayPcm(int slot)
{
    if (ready() && device().playPcm(slot)) platformWriteTrace("sound " + std::to_string(slot));
}

void platformStopAllPcm()
{
    if (ready()) device().stopAllPcm();
}

void platformReleaseAudio()
{
    if (ready()) device().releaseAudio();
}

bool platformMusicOpen(std::string& error)
{
    if (!ready()) {
        error = "the sound device is not open";
        return false;
    }
    return device().musicOpen(error);
}

bool platformPlayMidi(const uint8_t* data, size_t size, int plays, const std::string& name,
                      std::string& error)
{
    // Stopping comes before the checks, so a refused piece still ends the one playing, and "music
    // stop" is traced ahead of the next "music start".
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
    if (!device().playMidi(data, size, plays, error)) return false;
    // Recorded only after success: a piece the backend refused must leave nothing for
    // platformStopMidi to stop.
    playingPiece = name;
    platformWriteTrace("music start " + name);
    return true;
}

void platformStopMidi()
{
    if (playingPiece.empty() || !ready()) return;
    device().stopMidi();
    playingPiece.clear();
    platformWriteTrace("music stop");
}
