// The window build's effect conversion, run by SDL on its disk
// driver: long effects are refused before anything large is allocated,
// and a slot keeps exactly its converted sound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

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
        // The disk driver into nowhere: on the dummy one no mixer is loaded.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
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

// With no sound device (SDL's dummy driver) nothing of the sound stack is
// loaded: neither the mixer nor the synthesizer. Effects and music still
// count as played, as on a device nobody hears. Runs in a process of its
// own on the dummy driver (ctest ravmel_sdl_tests_no_sound_device);
// skipped where the process's sound already opened on another.
TEST(NoSoundDevice, LoadsNeitherTheMixerNorTheSynthesizer)
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "dummy" ||
        dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << "this process's sound is not the dummy driver's";
    std::string error;
    ASSERT_TRUE(sdlAudioOpen(error)) << error;
    sdlAudioSettle();
    EXPECT_EQ(dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_NOLOAD), nullptr);
    sdlAllocatePcmSlots(2);
    std::vector<uint8_t> samples(2205, 0x80);
    ASSERT_TRUE(sdlLoadPcm(0, pcm(1, 22050, 8), samples.data(), samples.size(), error)) << error;
    EXPECT_TRUE(sdlPlayPcm(0));
    EXPECT_FALSE(sdlPlayPcm(1)); // an empty slot plays nothing, as on a device
    const uint8_t piece[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    EXPECT_TRUE(sdlPlayMidi(piece, sizeof piece, 1, error)) << error;
    sdlStopMidi();
    sdlStopAllPcm();
    sdlReleaseAudio();
}
