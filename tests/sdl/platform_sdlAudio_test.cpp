// The window build's effect conversion, run by SDL on its silent dummy
// driver: long effects are refused before anything large is allocated,
// and a slot keeps exactly its converted sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdlBackend.h"

namespace {

// The device the game asks for.
constexpr int RATE = 44100;
constexpr uint16_t FORMAT = AUDIO_S16SYS;
constexpr int CHANNELS = 2;

PcmFormat pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    PcmFormat f;
    f.channels = channels;
    f.samplesPerSecond = rate;
    f.bitsPerSample = bits;
    f.blockAlign = uint16_t(channels * bits / 8);
    return f;
}

class SdlAudioTest : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        opened = sdlAudioOpen(error);
        ASSERT_TRUE(opened) << error;
    }
    static inline bool opened = false;
};

} // namespace

TEST_F(SdlAudioTest, LowRateEffectOfMillionsOfBytesIsRefusedWithoutItsHugeBuffer)
{
    // 8-bit mono at 1000 Hz: 5,000,000 bytes are 83 minutes, which SDL
    // would convert in a buffer of gigabytes whose int length overflows.
    std::vector<uint8_t> samples(5000000, 0x80);
    std::vector<uint8_t> out(10, 1);
    std::string error;
    EXPECT_FALSE(sdlConvertEffect(pcm(1, 1000, 8), samples.data(), samples.size(), RATE, FORMAT,
                                  CHANNELS, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
    sdlAllocatePcmSlots(1);
    EXPECT_FALSE(sdlLoadPcm(0, pcm(1, 1000, 8), samples.data(), samples.size(), error));
    EXPECT_EQ(sdlPcmBytesKept(), 0u);
    EXPECT_FALSE(sdlPlayPcm(0));
}

TEST_F(SdlAudioTest, EffectsUpToTheLimitAreKeptAtTheirConvertedLength)
{
    const struct {
        PcmFormat format;
        double seconds;
        bool kept;
    } cases[] = {
        {pcm(1, 11025, 8), 2.0, true}, // SDL's working room is 16 times the input
        {pcm(1, 1000, 8), 30.0, true}, // the longest effect, at the lowest rate
        {pcm(1, 1000, 8), 30.001, false},
        {pcm(2, 44100, 16), 1.0, true}, // already the device format
        {pcm(6, 48000, 32), 0.5, true},
    };
    for (const auto& c : cases) {
        size_t frames = size_t(c.seconds * c.format.samplesPerSecond + 0.5);
        std::vector<uint8_t> samples(frames * c.format.blockAlign, 0x40);
        std::vector<uint8_t> out;
        std::string error;
        SCOPED_TRACE(std::to_string(c.format.samplesPerSecond) + " Hz, " +
                     std::to_string(c.seconds) + " s");
        ASSERT_EQ(sdlConvertEffect(c.format, samples.data(), samples.size(), RATE, FORMAT, CHANNELS,
                                   out, error),
                  c.kept)
            << error;
        if (!c.kept) continue;
        // 4 bytes a frame at 44100 Hz, give or take SDL's resampler's edge.
        double expected = c.seconds * RATE * 4;
        EXPECT_NEAR(double(out.size()), expected, 64 + expected / 1000);
        EXPECT_EQ(out.capacity(), out.size());
    }
}

TEST_F(SdlAudioTest, FourLongEffectsKeepOnlyTheirSound)
{
    // Four 2-second 11025 Hz effects: 350 KB of sound, not SDL's 16-fold room.
    std::vector<uint8_t> samples(2 * 11025, 0x90);
    sdlAllocatePcmSlots(4);
    std::string error;
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_TRUE(sdlLoadPcm(slot, pcm(1, 11025, 8), samples.data(), samples.size(), error))
            << error;
    EXPECT_LE(sdlPcmBytesKept(), size_t(4 * 2 * RATE * 4 + 4 * 64));
    EXPECT_TRUE(sdlPlayPcm(3));
    sdlReleaseAudio();
    EXPECT_EQ(sdlPcmBytesKept(), 0u);
}
