// A WAV file's PCM becomes Web Audio's samples: 8-bit unsigned around 128,
// 16- and 32-bit signed little-endian, channels left interleaved, a partial
// last frame dropped.
#include <gtest/gtest.h>

#include "platform/web/webBackend.h"

namespace {

// A helper builds PCM formats, and one table of byte strings checks that pcmToFloat() turns them
// into the expected samples, frame by frame.
PcmFormat format(uint16_t channels, uint16_t bits)
{
    PcmFormat f;
    f.channels = channels;
    f.samplesPerSecond = 22050;
    f.bitsPerSample = bits;
    // Bytes in one frame across its channels: 2 channels of 16 bits give 4, so three bytes hold no
    // whole frame.
    f.blockAlign = uint16_t(channels * bits / 8);
    return f;
}

} // namespace

TEST(WebPcm, SamplesOfEachWidthScaledToPlusMinusOne)
{
    // Each width is divided by half its range: 0xFF gives (255 - 128) / 128, just under 1, and
    // 0x40000000 over 2^31 gives 0.5. These quotients are exact in a float, so the vectors can be
    // compared without a tolerance.
    struct Case {
        const char* what;
        PcmFormat format;
        std::vector<uint8_t> bytes;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit: 0, silence, top", format(1, 8), {0x00, 0x80, 0xFF}, {-1.0f, 0.0f, 127 / 128.0f}},
        {"16-bit: lowest, -1, 0, highest",
         format(1, 16),
         {0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F},
         {-1.0f, -1 / 32768.0f, 0.0f, 32767 / 32768.0f}},
        {"32-bit: lowest, a half",
         format(1, 32),
         {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40},
         {-1.0f, 0.5f}},
        {"stereo stays interleaved", format(2, 16), {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
        {"a partial frame is dropped", format(2, 8), {0xFF, 0x00, 0x80}, {127 / 128.0f, -1.0f}},
        {"less than a frame is nothing", format(2, 16), {0x00, 0x40, 0x00}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcmToFloat(c.format, c.bytes.data(), c.bytes.size()), c.samples) << c.what;
}
