// waveReader.cpp -- the RIFF/WAVE reader behind loadWave, on a byte buffer.
//
// It follows the loader's steps: find the RIFF chunk of form "WAVE", find
// "fmt " inside it, read the 16 fixed bytes, the extra size and the extra
// bytes only for a non-PCM tag, then search "data" from the first sub-chunk
// again. Every read is bounded by the buffer and by its chunk, so a short or
// lying file fails with the step's text instead of reading past the end.
#include <cstring>

#include "core/text.h"
#include "sound/sound.h"

namespace {

struct Chunk {
    size_t data = 0; // offset of the chunk's first data byte
    size_t size = 0; // the size its header claims
};

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Searches the chunks lying in [begin, end) for `id`. A chunk whose header
// does not fit ends the search; the one found may claim more than is there,
// the caller's reads are bounded separately.
bool findChunk(const uint8_t* bytes, size_t begin, size_t end, const char* id, Chunk& found)
{
    size_t at = begin;
    while (end >= 8 && at <= end - 8) {
        size_t size = le32(bytes + at + 4);
        if (std::memcmp(bytes + at, id, 4) == 0) {
            found.data = at + 8;
            found.size = size;
            return true;
        }
        size_t next = size + (size & 1); // chunks are padded to even length
        if (next > end - (at + 8)) return false;
        at += 8 + next;
    }
    return false;
}

// The RIFF chunk of form "WAVE" among the buffer's top-level chunks. Its
// claimed size is cut to the buffer: a file cut short after its samples
// still loads, a file cut inside them fails on the samples.
bool findRiffWave(const uint8_t* bytes, size_t size, Chunk& riff)
{
    size_t at = 0;
    while (size >= 12 && at <= size - 12) {
        Chunk c;
        if (!findChunk(bytes, at, size, "RIFF", c)) return false;
        if (c.data + 4 > size) return false;
        if (std::memcmp(bytes + c.data, "WAVE", 4) == 0) {
            riff = c;
            if (riff.size > size - riff.data) riff.size = size - riff.data;
            return riff.size >= 4;
        }
        size_t next = c.size + (c.size & 1);
        if (next > size - c.data) return false;
        at = c.data + next;
    }
    return false;
}

// Reads `count` bytes at `*at` if they lie before `limit`.
bool readBytes(const uint8_t* bytes, size_t limit, size_t* at, size_t count, uint8_t* out)
{
    if (*at > limit || count > limit - *at) return false;
    std::memcpy(out, bytes + *at, count);
    *at += count;
    return true;
}

} // namespace

bool parseWave(const uint8_t* bytes, size_t size, WaveData& out, std::string& failure)
{
    out = WaveData();
    if (!bytes) size = 0;
    Chunk riff;
    if (!findRiffWave(bytes, size, riff)) {
        failure = T("RIFF WAVE 화일이 아닙니다");
        return false;
    }
    size_t firstSub = riff.data + 4;
    size_t riffEnd = riff.data + riff.size;

    Chunk fmt;
    if (!findChunk(bytes, firstSub, riffEnd, "fmt ", fmt)) {
        failure = T("화일이 fmt Chunk가 아닙니다");
        return false;
    }
    size_t fmtEnd = fmt.size > riffEnd - fmt.data ? riffEnd : fmt.data + fmt.size;
    size_t at = fmt.data;
    uint8_t head[18] = {};
    if (!readBytes(bytes, fmtEnd, &at, 16, head)) {
        failure = T("화일 읽기 실패");
        return false;
    }
    uint16_t extra = 0;
    if (le16(head) != 1) {
        if (!readBytes(bytes, fmtEnd, &at, 2, head + 16)) {
            failure = T("화일 읽기 실패");
            return false;
        }
        extra = le16(head + 16);
    }
    out.format.assign(head, head + 16);
    out.format.resize(18 + size_t(extra));
    out.format[16] = uint8_t(extra);
    out.format[17] = uint8_t(extra >> 8);
    if (extra > 0 && !readBytes(bytes, fmtEnd, &at, extra, out.format.data() + 18)) {
        out = WaveData();
        failure = T("화일 읽기 실패");
        return false;
    }

    Chunk data;
    if (!findChunk(bytes, firstSub, riffEnd, "data", data)) {
        out = WaveData();
        failure = T("Data Chunk가 아닙니다");
        return false;
    }
    if (data.size > riffEnd - data.data) { // the samples run past the file
        out = WaveData();
        failure = T("오류");
        return false;
    }
    out.samples.assign(bytes + data.data, bytes + data.data + data.size);
    return true;
}

// The extensible format record names its sample kind by a GUID after 22
// extra bytes' worth of header; plain integer PCM is all the mixer needs.
bool extensiblePcm(const std::vector<uint8_t>& format)
{
    static const uint8_t PCM_GUID[16] = {1,    0, 0, 0,    0, 0,    0x10, 0,
                                         0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    return format.size() >= 18 + 22 && le16(format.data()) == 0xFFFE &&
           std::memcmp(format.data() + 24, PCM_GUID, 16) == 0;
}

PcmFormat wavePcmFormat(const WaveData& wave)
{
    PcmFormat f;
    if (wave.format.size() < 16) {
        f.formatTag = 0;
        return f;
    }
    const uint8_t* p = wave.format.data();
    f.formatTag = extensiblePcm(wave.format) ? 1 : le16(p);
    f.channels = le16(p + 2);
    f.samplesPerSecond = le32(p + 4);
    f.blockAlign = le16(p + 12);
    f.bitsPerSample = le16(p + 14);
    return f;
}

bool widenPackedSamples(PcmFormat& format, std::vector<uint8_t>& samples)
{
    if (format.formatTag != 1 || format.bitsPerSample != 24 || format.channels == 0 ||
        format.blockAlign != format.channels * 3)
        return false;
    size_t count = samples.size() / 3;
    std::vector<uint8_t> wide(count * 4);
    for (size_t i = 0; i < count; ++i) {
        wide[4 * i + 1] = samples[3 * i];
        wide[4 * i + 2] = samples[3 * i + 1];
        wide[4 * i + 3] = samples[3 * i + 2];
    }
    samples.swap(wide);
    format.bitsPerSample = 32;
    format.blockAlign = uint16_t(format.channels * 4);
    return true;
}
