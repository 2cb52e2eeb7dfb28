// Any WAV or MIDI image: parsed or refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    std::string failure;
    if (parseWave(data, size, wave, failure)) wavePcmFormat(wave);
    isPlayableMidi(data, size);
    return 0;
}
