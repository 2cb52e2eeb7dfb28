// Any WAV or MIDI image: parsed or refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    std::string failure;
    if (parseWave(data, size, wave, failure)) wavePcmFormat(wave);
    // What the MIDI reader writes, it reads again unchanged.
    std::vector<uint8_t> piece, again;
    if (readMidiPiece(data, size, piece) &&
        (!readMidiPiece(piece.data(), piece.size(), again) || again != piece))
        std::abort();
    return 0;
}
