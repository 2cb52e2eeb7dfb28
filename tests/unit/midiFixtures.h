// midiFixtures.h -- small standard MIDI files built in the sound tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace midiFixtures {

using Bytes = std::vector<uint8_t>;

inline void put32be(Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

inline Bytes header(unsigned format, unsigned tracks, unsigned division)
{
    Bytes b = {'M', 'T', 'h', 'd'};
    put32be(b, 6);
    for (unsigned v : {format, tracks, division}) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    return b;
}

// A track chunk; `claimed` overrides its length field when set.
inline Bytes track(const Bytes& events, int64_t claimed = -1)
{
    Bytes b = {'M', 'T', 'r', 'k'};
    put32be(b, claimed < 0 ? uint32_t(events.size()) : uint32_t(claimed));
    b.insert(b.end(), events.begin(), events.end());
    return b;
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes b;
    for (const Bytes& p : parts)
        b.insert(b.end(), p.begin(), p.end());
    return b;
}

inline const Bytes END = {0x00, 0xFF, 0x2F, 0x00};
// A quarter note of middle C, running status for the note-off, then the end.
inline const Bytes NOTE = {0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x00, 0xFF, 0x2F, 0x00};

// Files as old tools wrote them, which the mixer plays: padding after the
// last track, or a last track whose length runs past the end of the file.
inline std::vector<std::pair<const char*, Bytes>> paddedOrOverlong()
{
    Bytes good = join({header(0, 1, 480), track(NOTE)});
    Bytes to128 = good;
    while (to128.size() % 128)
        to128.push_back(0x1A);
    Bytes more = good;
    more.insert(more.end(), 128, 0x1A);
    Bytes zeros = good;
    zeros.insert(zeros.end(), 20, 0);
    return {
        {"0x1A padding to 128 bytes", to128},
        {"128 bytes of 0x1A after the track", more},
        {"zero bytes after the track", zeros},
        {"the last track past the end", join({header(0, 1, 480), track(NOTE, 4000)})},
        {"the second of two tracks past the end",
         join({header(1, 2, 480), track(NOTE), track(NOTE, 4000)})},
    };
}

// Pieces of no length, which the mixer loops without end: its output stalls.
inline std::vector<std::pair<const char*, Bytes>> piecesOfNoLength()
{
    return {
        {"empty track", join({header(0, 1, 480), track(END)})},
        {"notes of no length",
         join({header(0, 1, 480), track({0, 0x90, 60, 100, 0, 0x80, 60, 0})})},
    };
}

} // namespace midiFixtures
