// Any WAV effect, converted by SDL for the window build's mixer: refused, or
// kept at exactly its converted length and never longer than an effect may be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/sdlBackend.h"
#include "sound/sound.h"

namespace {

struct Device {
    int rate;
    uint16_t format;
    int channels;
};

// The device the game opens, then others a sound server may hand out.
constexpr Device DEVICES[] = {{44100, AUDIO_S16SYS, 2},
                              {22050, AUDIO_U8, 1},
                              {48000, AUDIO_F32SYS, 6},
                              {8000, AUDIO_S32SYS, 1}};

} // namespace

// Input: a device choice, then the WAV file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const Device& device = DEVICES[data[0] % 4];
    WaveData wave;
    std::string failure;
    if (!parseWave(data + 1, size - 1, wave, failure)) return 0;
    PcmFormat format = wavePcmFormat(wave);
    widenPackedSamples(format, wave.samples);
    if (!pcmFormatSupported(format) || wave.samples.size() < format.blockAlign) return 0;
    std::vector<uint8_t> out;
    std::string error;
    if (!sdlConvertEffect(format, wave.samples.data(), wave.samples.size(), device.rate,
                          device.format, device.channels, out, error))
        return 0;
    uint64_t deviceFrame =
        uint64_t(SDL_AUDIO_BITSIZE(device.format) / 8) * uint64_t(device.channels);
    uint64_t most = (uint64_t(PCM_MAX_SECONDS) + 1) * uint64_t(device.rate) * deviceFrame;
    if (out.size() > most || out.capacity() != out.size()) __builtin_trap();
    return 0;
}
