// webAudio.cpp -- effects and music in the browser: the WAV reader's PCM as
// Web Audio buffers, one source a slot, and standard MIDI through the page's
// SoundFont synthesizer. The page starts its audio at the first key or
// click, as browsers require; until then everything plays to silence.
#include <emscripten.h>

#include "platform/web/webBackend.h"

bool webAudioOpen(std::string& error)
{
    int ok = EM_ASM_INT({ return Module.ravmelAudio.open($0, $1) ? 1 : 0; },
                        platformOptions().musicVolume, platformOptions().effectVolume);
    if (!ok) error = "this browser has no Web Audio";
    return ok != 0;
}

void webSetVolumes(int musicPercent, int effectPercent)
{
    EM_ASM(
        {
            if (Module.ravmelAudio.setVolumes) Module.ravmelAudio.setVolumes($0, $1);
        },
        musicPercent, effectPercent);
}

void webAllocatePcmSlots(int count)
{
    EM_ASM({ Module.ravmelAudio.allocate($0); }, count);
}

bool webLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error)
{
    std::vector<float> samples = pcmToFloat(format, data, size);
    int ok = EM_ASM_INT({ return Module.ravmelAudio.load($0, $1, $2, HEAPF32, $3, $4) ? 1 : 0; },
                        slot, format.channels, format.samplesPerSecond, samples.data(),
                        samples.size() / format.channels);
    if (!ok) error = "no such slot, or the browser refused the buffer";
    return ok != 0;
}

bool webPlayPcm(int slot)
{
    return EM_ASM_INT({ return Module.ravmelAudio.play($0) ? 1 : 0; }, slot) != 0;
}

void webStopAllPcm()
{
    EM_ASM({ Module.ravmelAudio.stopAll(); });
}

void webReleaseAudio()
{
    EM_ASM({ Module.ravmelAudio.allocate(0); });
}

bool webMusicOpen(std::string& error)
{
    if (EM_ASM_INT({ return Module.ravmelMusic.available() ? 1 : 0; })) return true;
    error = "the page has no SoundFont synthesizer";
    return false;
}

bool webPlayMidi(const uint8_t* data, size_t size, int plays, std::string&)
{
    // The piece is copied: the synthesizer may take it only once it is loaded.
    EM_ASM({ Module.ravmelMusic.play(HEAPU8.slice($0, $0 + $1), $2); }, data, size, plays);
    return true;
}

void webStopMidi()
{
    EM_ASM({ Module.ravmelMusic.stop(); });
}
