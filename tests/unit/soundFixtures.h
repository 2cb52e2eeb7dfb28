// soundFixtures.h -- small RIFF/WAVE images built in the sound tests.
#pragma once

#include <cstdint>
#include <vector>

namespace soundFixtures {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A chunk with its header; `claimed` overrides the size field when set.
inline Bytes chunk(const char* id, const Bytes& body, int64_t claimed = -1)
{
    Bytes b(id, id + 4);
    put32(b, claimed < 0 ? uint32_t(body.size()) : uint32_t(claimed));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks, int64_t claimed = -1, const char* form = "WAVE")
{
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk("RIFF", body, claimed);
}

inline Bytes fmtBody(unsigned tag, unsigned channels, uint32_t rate, unsigned bits)
{
    Bytes b;
    unsigned align = channels * bits / 8;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return b;
}

// A whole PCM file: `frames` sample frames of a quiet ramp.
inline Bytes pcmWave(unsigned channels, uint32_t rate, unsigned bits, unsigned frames = 64)
{
    Bytes samples;
    for (unsigned i = 0; i < frames * channels * bits / 8; ++i)
        samples.push_back(uint8_t(i * 7));
    return riff({chunk("fmt ", fmtBody(1, channels, rate, bits)), chunk("data", samples)});
}

} // namespace soundFixtures
