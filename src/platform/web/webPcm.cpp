// webPcm.cpp -- a WAV file's PCM as the float samples Web Audio takes.
//
// Plain C++ with no browser header, so the native unit tests check it.
#include "platform/web/webBackend.h"

namespace {

// One sample as -1..1, from the little-endian PCM of a WAV file: 8-bit
// samples are unsigned, 16- and 32-bit ones signed.
float sampleAt(const uint8_t* at, int bits)
{
    switch (bits) {
    case 8: return (at[0] - 128) / 128.0f;
    case 16: return int16_t(at[0] | at[1] << 8) / 32768.0f;
    default:
        return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 |
                       uint32_t(at[3]) << 24) /
               2147483648.0f;
    }
}

} // namespace

std::vector<float> pcmToFloat(const PcmFormat& format, const uint8_t* data, size_t size)
{
    size_t frames = size / format.blockAlign;
    int bytes = format.bitsPerSample / 8;
    std::vector<float> out(frames * format.channels);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sampleAt(data + i * bytes, format.bitsPerSample);
    return out;
}
