// The content pack's effects and tunes pass the engine's own readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/text.h"
#include "sound/sound.h"

namespace {

// Feeds the shipped sound files to the engine's own readers. Effects are parsed as waves and then
// measured from their format record and sample bytes, while for tunes it is enough that the MIDI
// reader accepts them. A file that does not open is reported with its path but yields an empty
// vector, so the reader still runs on no bytes.
std::vector<uint8_t> builtFile(const std::string& name)
{
    std::string path = std::string(RAVMEL_DATA_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(SoundContent, EffectsAreShortCleanPcm)
{
    for (const char* name : {"1.wav", "2.wav", "hit.wav", "m.wav"}) {
        std::vector<uint8_t> bytes = builtFile(name);
        WaveData wave;
        std::string failure;
        ASSERT_TRUE(parseWave(bytes.data(), bytes.size(), wave, failure))
            << name << toUtf8(failure);
        PcmFormat f = wavePcmFormat(wave);
        EXPECT_EQ(f.formatTag, 1) << name;
        EXPECT_EQ(f.bitsPerSample, 16) << name;
        // Bytes over bytes per frame gives frames: 4410 bytes of 2-byte frames at 22050 a second
        // last 0.1 s.
        double seconds = double(wave.samples.size()) / f.blockAlign / f.samplesPerSecond;
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 0.5) << name;
        // starts and ends at silence: no click when a slot is cut off and restarted
        auto sample = [&](size_t i) {
            // Low byte first; the cast restores the sign, so FE FF reads as -2.
            return int16_t(wave.samples[2 * i] | wave.samples[2 * i + 1] << 8);
        };
        size_t last = wave.samples.size() / 2 - 1;
        EXPECT_LT(std::abs(sample(0)), 300) << name;
        EXPECT_LT(std::abs(sample(last)), 300) << name;
    }
}

TEST(SoundContent, TunesArePlayable)
{
    for (const char* name : {"o.mid", "t.mid", "f.mid", "end.mid"}) {
        std::vector<uint8_t> bytes = builtFile(name);
        std::vector<uint8_t> piece;
        EXPECT_TRUE(readMidiPiece(bytes.data(), bytes.size(), piece)) << name;
    }
}
