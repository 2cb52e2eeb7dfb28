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

// Pieces of no length, which the player runs through all their rounds at
// once: handed to it as they are, its output stalls.
inline std::vector<std::pair<const char*, Bytes>> piecesOfNoLength()
{
    return {
        {"empty track", join({header(0, 1, 480), track(END)})},
        {"notes of no length",
         join({header(0, 1, 480), track({0, 0x90, 60, 100, 0, 0x80, 60, 0})})},
    };
}

// What the reader wrote, read back: one track in beats, its notes' starts
// (microseconds and ticks) and the length of one round.
struct Piece {
    bool valid = false;
    std::vector<double> notes;
    std::vector<uint64_t> noteTicks;
    double lengthUs = 0;
};

inline Piece describe(const Bytes& b)
{
    Piece p;
    auto be = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | b[at + size_t(i)];
        return v;
    };
    if (b.size() < 22 || be(0, 4) != 0x4D546864 || be(4, 4) != 6 || be(8, 2) != 0 ||
        be(10, 2) != 1 || be(14, 4) != 0x4D54726B || be(18, 4) != b.size() - 22)
        return p;
    double division = be(12, 2), tempo = 500000, us = 0;
    if (division == 0 || division >= 0x8000) return p;
    uint64_t tick = 0;
    size_t at = 22;
    auto number = [&] {
        uint32_t v = 0;
        while (at < b.size()) {
            uint8_t c = b[at++];
            v = v << 7 | (c & 0x7F);
            if (!(c & 0x80)) break;
        }
        return v;
    };
    while (at < b.size()) {
        uint32_t delta = number();
        tick += delta;
        us += delta * tempo / division;
        uint8_t status = b[at++];
        if (status == 0xFF) {
            uint8_t type = b[at++];
            uint32_t length = number();
            if (type == 0x51) tempo = be(at, 3);
            at += length;
            if (type == 0x2F) {
                p.lengthUs = us;
                p.valid = at == b.size();
                return p;
            }
        } else if (status == 0xF0) {
            at += number();
        } else {
            if (!(status & 0x80)) return p; // the reader always writes the status
            uint8_t type = status & 0xF0;
            if (type == 0x90 && b[at + 1] > 0) {
                p.notes.push_back(us);
                p.noteTicks.push_back(tick);
            }
            at += type == 0xC0 || type == 0xD0 ? 1 : 2;
        }
    }
    return p;
}

} // namespace midiFixtures
