// The WAV reader: chunk search, the format record and every failure text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "sound/sound.h"
#include "soundFixtures.h"

namespace {

using namespace soundFixtures;

// Builds RIFF images in memory, runs them through parseWave and compares the format record, the
// sample bytes or the failure text. Failure texts go through toUtf8 before they are compared or
// printed. The last test goes one step further along the path to the mixer: wavePcmFormat reduces
// the record to a plain format, and widenPackedSamples then rewrites both that format and the
// samples.
const Bytes SAMPLES = {1, 2, 3, 4, 5, 6, 7, 8};

bool parse(const Bytes& file, WaveData& wave, std::string& failure)
{
    return parseWave(file.data(), file.size(), wave, failure);
}

} // namespace

TEST(WaveReader, PcmWithSixteenByteFormatLoads)
{
    Bytes file = riff({chunk("fmt ", fmtBody(1, 2, 22050, 16)), chunk("data", SAMPLES)});
    WaveData wave;
    std::string failure;
    ASSERT_TRUE(parse(file, wave, failure)) << toUtf8(failure);
    // The chunk holds 16 bytes; the parser adds the two-byte extra-size field, so code after it
    // finds the same layout for PCM and other tags.
    ASSERT_EQ(wave.format.size(), 18u);
    EXPECT_EQ(wave.format[16], 0); // no extra bytes for PCM
    EXPECT_EQ(wave.samples, SAMPLES);
    PcmFormat f = wavePcmFormat(wave);
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSecond, 22050u);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.blockAlign, 4);
}

TEST(WaveReader, NonPcmTagReadsItsExtraBytes)
{
    Bytes fmt = fmtBody(2, 1, 22050, 4);
    // The extra size follows the 16-byte body, then the extra bytes themselves: 16 + 2 + 32 = 50,
    // which puts the first at index 18 and the last at 49.
    put16(fmt, 32);
    for (int i = 0; i < 32; ++i)
        fmt.push_back(uint8_t(0xA0 + i));
    Bytes file = riff({chunk("fmt ", fmt), chunk("data", SAMPLES)});
    WaveData wave;
    std::string failure;
    ASSERT_TRUE(parse(file, wave, failure)) << toUtf8(failure);
    ASSERT_EQ(wave.format.size(), 50u);
    EXPECT_EQ(wave.format[16], 32);
    EXPECT_EQ(wave.format[18], 0xA0);
    EXPECT_EQ(wave.format[49], 0xA0 + 31);
    EXPECT_EQ(wave.samples, SAMPLES);
}

TEST(WaveReader, OtherChunksAndAnyOrder)
{
    Bytes fmt = chunk("fmt ", fmtBody(1, 1, 11025, 8));
    Bytes data = chunk("data", SAMPLES);
    Bytes list = chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'}); // odd size: padded
    // The list chunk comes before, between and after the others, so a reader that forgot its pad
    // byte would look for the next chunk header one byte early.
    const std::vector<std::vector<Bytes>> layouts = {
        {fmt, list, data},
        {data, list, fmt},
        {list, fmt, chunk("fact", Bytes(4, 0)), data},
    };
    for (const auto& chunks : layouts) {
        WaveData wave;
        std::string failure;
        ASSERT_TRUE(parse(riff(chunks), wave, failure)) << toUtf8(failure);
        EXPECT_EQ(wave.samples, SAMPLES);
    }
}

TEST(WaveReader, RiffClaimingMoreThanTheFileStillLoadsWhatIsThere)
{
    Bytes file = riff({chunk("fmt ", fmtBody(1, 1, 11025, 8)), chunk("data", SAMPLES)}, 100000);
    WaveData wave;
    std::string failure;
    EXPECT_TRUE(parse(file, wave, failure)) << toUtf8(failure);
}

TEST(WaveReader, BadFilesFailWithTheirStepsText)
{
    Bytes pcm = fmtBody(1, 1, 11025, 8);
    Bytes adpcm = fmtBody(2, 1, 22050, 4);
    Bytes hugeExtra = adpcm;
    // Claims 65535 extra bytes while the chunk ends right after the size field.
    put16(hugeExtra, 0xFFFF);
    Bytes data = chunk("data", SAMPLES);
    Bytes full = riff({chunk("fmt ", pcm), data});
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    };
    // The text tells how far the reader got: RIFF header, search for fmt, reading fmt, search for
    // data, reading data. An oversized LIST therefore fails as a missing data chunk, although data
    // follows it in the file.
    const Case cases[] = {
        {"empty", {}, "RIFF WAVE 화일이 아닙니다"},
        {"truncated header", Bytes(full.begin(), full.begin() + 10), "RIFF WAVE 화일이 아닙니다"},
        {"other form", riff({chunk("fmt ", pcm), data}, -1, "AVI "), "RIFF WAVE 화일이 아닙니다"},
        {"not riff", chunk("RIFX", Bytes{'W', 'A', 'V', 'E'}), "RIFF WAVE 화일이 아닙니다"},
        {"no fmt", riff({data}), "화일이 fmt Chunk가 아닙니다"},
        {"short fmt", riff({chunk("fmt ", Bytes(pcm.begin(), pcm.begin() + 10)), data}),
         "화일 읽기 실패"},
        {"fmt past the end", Bytes(full.begin(), full.begin() + 12 + 8 + 10), "화일 읽기 실패"},
        {"tag 2 without extra size", riff({chunk("fmt ", adpcm), data}), "화일 읽기 실패"},
        {"huge extra size", riff({chunk("fmt ", hugeExtra), data}), "화일 읽기 실패"},
        {"no data", riff({chunk("fmt ", pcm)}), "Data Chunk가 아닙니다"},
        {"list past the end", riff({chunk("fmt ", pcm), chunk("LIST", Bytes(4, 0), 4000), data}),
         "Data Chunk가 아닙니다"},
        {"data past the end", riff({chunk("fmt ", pcm), chunk("data", SAMPLES, 4000)}), "오류"},
        {"data cut short", Bytes(full.begin(), full.end() - 3), "오류"},
    };
    for (const Case& c : cases) {
        WaveData wave;
        std::string failure;
        EXPECT_FALSE(parse(c.file, wave, failure)) << c.name;
        EXPECT_EQ(toUtf8(failure), c.text) << c.name;
        // Holds for the cut data chunk too: a failed read must not leave part of the samples
        // behind.
        EXPECT_TRUE(wave.samples.empty()) << c.name;
    }
}

TEST(WaveFormat, ExtensiblePcmAndPacked24BitReachTheMixerAsPlainPcm)
{
    // The extra part is 2 + 4 + 16 = 22 bytes, and only the first byte of the GUID differs between
    // the two files: 1 for PCM, 3 for floats.
    auto extensible = [](uint8_t subtype) {
        Bytes fmt = fmtBody(0xFFFE, 2, 48000, 24);
        put16(fmt, 22);
        put16(fmt, 24);  // valid bits
        put32(fmt, 0x3); // speaker mask
        Bytes guid = {subtype, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guid.begin(), guid.end());
        // One stereo frame of packed 24-bit samples, low byte first: 0x030201 and 0x7FFFFF.
        return riff({chunk("fmt ", fmt), chunk("data", {1, 2, 3, 0xFF, 0xFF, 0x7F})});
    };
    WaveData pcm, floats;
    std::string failure;
    ASSERT_TRUE(parse(extensible(1), pcm, failure));
    ASSERT_TRUE(parse(extensible(3), floats, failure));
    EXPECT_EQ(wavePcmFormat(floats).formatTag, 0xFFFE); // not ours to convert

    PcmFormat f = wavePcmFormat(pcm);
    EXPECT_EQ(f.formatTag, 1);
    ASSERT_TRUE(widenPackedSamples(f, pcm.samples));
    EXPECT_EQ(f.bitsPerSample, 32);
    EXPECT_EQ(f.blockAlign, 8);
    // Each sample gains a zero byte at its low end, so 0x030201 becomes 0x03020100 and keeps its
    // sign and its level relative to full scale. The frame grows from 6 bytes to 8.
    EXPECT_EQ(pcm.samples, (Bytes{0, 1, 2, 3, 0, 0xFF, 0xFF, 0x7F}));
}
