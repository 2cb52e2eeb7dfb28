// midiCheck.cpp -- proves a MIDI file is safe to loop before the mixer sees it.
//
// The synthesizer loads garbage, a bare header or an empty file without
// complaint and then spins forever looping a piece of no length. So every
// track is walked here, event by event, inside its own chunk: a piece is
// playable when it has a sound-making event and lasts a little while at its
// tempo (a tempo of a microsecond a beat would make a real piece spin too).
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "sound/sound.h"

namespace {

using TempoChanges = std::vector<std::pair<uint64_t, uint32_t>>; // tick, microseconds a beat

constexpr uint32_t DEFAULT_TEMPO = 500000;
constexpr double SHORTEST_PIECE_US = 10000;

struct TrackReader {
    const uint8_t* p;
    size_t at, end;

    bool byte(uint8_t& b)
    {
        if (at >= end) return false;
        b = p[at++];
        return true;
    }
    // A variable-length quantity: at most four bytes.
    bool number(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(uint32_t count)
    {
        if (count > end - at) return false;
        at += count;
        return true;
    }
};

// Walks one track. Sets `sounds` when a note starts; `ticks` is its length.
// A track cut short by the file must reach its end-of-track event.
bool walkTrack(TrackReader r, bool cutShort, bool& sounds, uint64_t& ticks, TempoChanges& tempos)
{
    ticks = 0;
    uint8_t status = 0;
    while (r.at < r.end) {
        uint32_t delta;
        if (!r.number(delta)) return false;
        ticks += delta;
        uint8_t b;
        if (!r.byte(b)) return false;
        if (b == 0xFF) { // meta event
            uint8_t type;
            uint32_t length;
            if (!r.byte(type) || !r.number(length)) return false;
            size_t data = r.at;
            if (!r.skip(length)) return false;
            if (type == 0x2F) return true; // end of track
            if (type == 0x51) {
                if (length != 3) return false;
                uint32_t tempo = uint32_t(r.p[data]) << 16 | r.p[data + 1] << 8 | r.p[data + 2];
                if (tempo == 0) return false;
                tempos.emplace_back(ticks, tempo);
            }
            continue;
        }
        if (b == 0xF0 || b == 0xF7) { // system exclusive
            uint32_t length;
            if (!r.number(length) || !r.skip(length)) return false;
            continue;
        }
        if (b >= 0xF0) return false; // no other system messages belong in a file
        uint8_t first;
        if (b & 0x80) {
            status = b;
            if (!r.byte(first)) return false;
        } else {
            if (!status) return false; // running status with nothing to run on
            first = b;
        }
        if (first & 0x80) return false;
        uint8_t kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0) {
            uint8_t second;
            if (!r.byte(second) || (second & 0x80)) return false;
            if (kind == 0x90 && second > 0) sounds = true;
        }
    }
    return !cutShort; // a whole chunk may end without an end-of-track event
}

// Microseconds from the start to `end` ticks under the tempo changes.
double duration(TempoChanges tempos, uint64_t end, unsigned division)
{
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double us = 0;
    uint64_t at = 0;
    uint32_t tempo = DEFAULT_TEMPO;
    for (const auto& [tick, next] : tempos) {
        if (tick >= end) break;
        us += double(tick - at) * tempo / division;
        at = tick;
        tempo = next;
    }
    return us + double(end - at) * tempo / division;
}

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

bool isPlayableMidi(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    uint32_t headerSize = be32(bytes + 4);
    if (headerSize < 6 || headerSize > size - 8) return false;
    unsigned format = bytes[8] << 8 | bytes[9];
    unsigned division = bytes[12] << 8 | bytes[13];
    // Formats 0 and 1 in ticks per quarter note: what the synthesizer plays.
    if (format > 1 || division == 0 || (division & 0x8000)) return false;

    // The tracks the header declares are read, and nothing after them: old
    // tools padded a file (with 0x1A to a multiple of 128 bytes) or wrote a
    // last track's length past the end of the file, and the mixer plays
    // both. That last track is read up to the file's end, where its end
    // event must stand; any other chunk cut short is a broken file.
    unsigned declared = bytes[10] << 8 | bytes[11];
    bool sounds = false;
    uint64_t longest = 0;
    TempoChanges tempos;
    unsigned tracks = 0;
    size_t at = 8 + size_t(headerSize);
    while (tracks < declared && size - at >= 8) {
        bool isTrack = std::memcmp(bytes + at, "MTrk", 4) == 0;
        size_t length = be32(bytes + at + 4), room = size - (at + 8);
        bool cutShort = length > room;
        if (cutShort) {
            if (!isTrack || tracks + 1 != declared) return false;
            length = room;
        }
        if (isTrack) {
            uint64_t ticks = 0;
            if (!walkTrack(TrackReader{bytes, at + 8, at + 8 + length}, cutShort, sounds, ticks,
                           tempos))
                return false;
            if (ticks > longest) longest = ticks;
            ++tracks;
        }
        at += 8 + length;
    }
    return tracks > 0 && tracks == declared && sounds &&
           duration(tempos, longest, division) >= SHORTEST_PIECE_US;
}
