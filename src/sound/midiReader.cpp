// midiReader.cpp -- reads a standard MIDI file of any shape and writes the
// piece as the synthesizer's player plays it: one track in beats.
//
// The player takes formats 0 and 1 in ticks a beat, with a six-byte header,
// at most 128 tracks and only the meta events it knows the sizes of. Any
// other standard file is written over into that form here: the tracks of
// format 0 and 1 merged in time, those of format 2 one after the other,
// frames of time code turned into beats of a fixed tempo. And the player
// starts a round again within the same mixing pass when the last one took
// no time, so a piece of no length would run through its 10001 rounds at
// once and hold the mixer for seconds: such a piece is given a rest to last
// one refresh.
#include <algorithm>
#include <cstring>
#include <queue>
#include <utility>
#include <vector>

#include "sound/sound.h"

namespace {

constexpr uint32_t DEFAULT_TEMPO = 500000; // microseconds a beat
constexpr double SHORTEST_PIECE_US = 1000; // the player's clock counts milliseconds
constexpr double REFRESH_US = 1e6 / 60;
constexpr uint32_t LONGEST_DELTA = 0x0FFFFFFF; // what four bytes of a number hold

enum class Kind { CHANNEL, SYSEX, TEMPO, SKIPPED, END };

// One track's events, read one at a time inside its chunk.
struct TrackCursor {
    const uint8_t* p = nullptr;
    size_t at = 0, end = 0;
    bool cutShort = false; // the chunk runs past the file: it must reach its end event
    uint8_t status = 0;    // running status
    uint64_t tick = 0;     // of the event just read
    Kind kind = Kind::END;
    uint8_t message[3] = {};
    size_t messageSize = 0;
    size_t dataAt = 0; // a system-exclusive message's bytes
    uint32_t dataSize = 0;
    uint32_t tempo = 0;
    bool ended = false;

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

    // The next event; false for bytes that are not MIDI. The end of a whole
    // chunk without an end event counts as one.
    bool next()
    {
        if (ended) return true;
        if (at >= end) {
            kind = Kind::END;
            ended = true;
            return !cutShort;
        }
        uint32_t delta;
        uint8_t b;
        if (!number(delta) || !byte(b)) return false;
        tick += delta;
        if (b == 0xFF) return meta();
        if (b == 0xF0 || b == 0xF7) { // system exclusive, or its continuation
            uint32_t length;
            if (!number(length)) return false;
            dataAt = at;
            dataSize = length;
            if (!skip(length)) return false;
            kind = b == 0xF0 ? Kind::SYSEX : Kind::SKIPPED;
            return true;
        }
        if (b >= 0xF0) return false; // no other system message belongs in a file
        uint8_t first;
        if (b & 0x80) {
            status = b;
            if (!byte(first)) return false;
        } else {
            if (!status) return false; // running status with nothing to run on
            first = b;
        }
        if (first & 0x80) return false;
        message[0] = status;
        message[1] = first;
        messageSize = 2;
        uint8_t type = status & 0xF0;
        if (type != 0xC0 && type != 0xD0) {
            uint8_t second;
            if (!byte(second) || (second & 0x80)) return false;
            message[2] = second;
            messageSize = 3;
        }
        kind = Kind::CHANNEL;
        return true;
    }

    bool meta()
    {
        uint8_t type;
        uint32_t length;
        if (!byte(type) || !number(length)) return false;
        size_t data = at;
        if (!skip(length)) return false;
        kind =
            Kind::SKIPPED; // names, texts, signatures: no sound, and the player checks their sizes
        if (type == 0x2F) {
            kind = Kind::END;
            ended = true;
        } else if (type == 0x51) {
            if (length != 3) return false;
            tempo = uint32_t(p[data]) << 16 | uint32_t(p[data + 1]) << 8 | p[data + 2];
            if (tempo == 0) return false; // a beat of no time: the piece has no time at all
            kind = Kind::TEMPO;
        }
        return true;
    }

    // Past the events that are not written out.
    bool nextWritten()
    {
        do {
            if (!next()) return false;
        } while (kind == Kind::SKIPPED);
        return true;
    }
};

uint32_t be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The one track written out, with the time of the piece kept as it goes.
struct TrackWriter {
    std::vector<uint8_t> out;
    uint64_t last = 0;
    unsigned division = 0;
    uint32_t tempo = DEFAULT_TEMPO;
    double elapsedUs = 0; // up to `last`

    void number(uint32_t v)
    {
        uint8_t bytes[4];
        int n = 0;
        do {
            bytes[n++] = uint8_t(v & 0x7F);
            v >>= 7;
        } while (v);
        while (n-- > 0)
            out.push_back(uint8_t(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
    // A longer wait than one number holds goes through empty markers,
    // whose time the player adds to the next event.
    void waitUntil(uint64_t tick)
    {
        uint64_t delta = tick - last;
        elapsedUs += double(delta) * tempo / division;
        last = tick;
        while (delta > LONGEST_DELTA) {
            number(LONGEST_DELTA);
            out.insert(out.end(), {0xFF, 0x06, 0x00});
            delta -= LONGEST_DELTA;
        }
        number(uint32_t(delta));
    }
    void setTempo(uint64_t tick, uint32_t value)
    {
        waitUntil(tick);
        out.insert(out.end(),
                   {0xFF, 0x51, 0x03, uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
        tempo = value;
    }
    // The event the cursor read; tempo changes only when `keepTempo`.
    void event(const TrackCursor& c, uint64_t tick, bool keepTempo)
    {
        if (c.kind == Kind::TEMPO) {
            if (keepTempo) setTempo(tick, c.tempo);
            return;
        }
        waitUntil(tick);
        if (c.kind == Kind::CHANNEL) {
            out.insert(out.end(), c.message, c.message + c.messageSize);
        } else { // system exclusive
            out.push_back(0xF0);
            number(c.dataSize);
            out.insert(out.end(), c.p + c.dataAt, c.p + c.dataAt + c.dataSize);
        }
    }
    // The end at `tick`, or later: a piece shorter than the player's clock
    // can tell lasts one refresh, at the default tempo from there on.
    void finish(uint64_t tick)
    {
        if (elapsedUs + double(tick - last) * tempo / division < SHORTEST_PIECE_US) {
            setTempo(tick, DEFAULT_TEMPO);
            tick += uint64_t(REFRESH_US * division / DEFAULT_TEMPO) + 1;
        }
        waitUntil(tick);
        out.insert(out.end(), {0xFF, 0x2F, 0x00});
    }
};

struct Track {
    size_t at, end;
    bool cutShort;
    uint64_t length = 0; // ticks, to its end event
};

// The chunks the header declares, each walked through once to prove it is
// MIDI and to learn its length. Old tools padded a file (with 0x1A to a
// multiple of 128 bytes) or wrote a last track's length past the end of the
// file: both are read, that last track up to the file's end, where its end
// event must stand; any other chunk cut short is a broken file.
bool findTracks(const uint8_t* bytes, size_t size, size_t at, unsigned declared,
                std::vector<Track>& tracks)
{
    while (tracks.size() < declared && size - at >= 8) {
        bool isTrack = std::memcmp(bytes + at, "MTrk", 4) == 0;
        size_t length = be32(bytes + at + 4), room = size - (at + 8);
        bool cutShort = length > room;
        if (cutShort) {
            if (!isTrack || tracks.size() + 1 != declared) return false;
            length = room;
        }
        if (isTrack) {
            Track t{at + 8, at + 8 + length, cutShort};
            TrackCursor c{bytes, t.at, t.end, t.cutShort};
            do {
                if (!c.next()) return false;
            } while (c.kind != Kind::END);
            t.length = c.tick;
            tracks.push_back(t);
        }
        at += 8 + length;
    }
    return tracks.size() == declared; // a header of no tracks is a piece of silence
}

TrackCursor cursorOf(const uint8_t* bytes, const Track& t)
{
    return TrackCursor{bytes, t.at, t.end, t.cutShort};
}

// Formats 0 and 1: every track at once, events of the same tick in the
// order of their tracks.
bool mergeTracks(const uint8_t* bytes, const std::vector<Track>& tracks, bool keepTempo,
                 TrackWriter& w, uint64_t& endTick)
{
    std::vector<TrackCursor> cursors;
    using Next = std::pair<uint64_t, size_t>; // tick, track
    std::priority_queue<Next, std::vector<Next>, std::greater<Next>> due;
    endTick = 0;
    for (const Track& t : tracks) {
        endTick = std::max(endTick, t.length);
        cursors.push_back(cursorOf(bytes, t));
        if (!cursors.back().nextWritten()) return false;
        if (cursors.back().kind != Kind::END) due.push({cursors.back().tick, cursors.size() - 1});
    }
    while (!due.empty()) {
        auto [tick, index] = due.top();
        due.pop();
        TrackCursor& c = cursors[index];
        w.event(c, tick, keepTempo);
        if (!c.nextWritten()) return false;
        if (c.kind != Kind::END) due.push({c.tick, index});
    }
    return true;
}

// Format 2: each track a piece of its own, played one after the other,
// each from the default tempo.
bool chainTracks(const uint8_t* bytes, const std::vector<Track>& tracks, bool keepTempo,
                 TrackWriter& w, uint64_t& endTick)
{
    uint64_t start = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (i > 0 && keepTempo) w.setTempo(start, DEFAULT_TEMPO);
        TrackCursor c = cursorOf(bytes, tracks[i]);
        for (;;) {
            if (!c.nextWritten()) return false;
            if (c.kind == Kind::END) break;
            w.event(c, start + c.tick, keepTempo);
        }
        start += tracks[i].length;
    }
    endTick = start;
    return true;
}

void put16(std::vector<uint8_t>& b, unsigned v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void put32(std::vector<uint8_t>& b, size_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

} // namespace

bool readMidiPiece(const uint8_t* bytes, size_t size, std::vector<uint8_t>& piece)
{
    piece.clear();
    if (!bytes) return false;
    // A file wrapped in RIFF (RMID) holds a standard one from its header on.
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "RMID", 4) == 0) {
        static const uint8_t HEADER[] = {'M', 'T', 'h', 'd'};
        const uint8_t* found = std::search(bytes + 12, bytes + size, HEADER, HEADER + 4);
        if (found == bytes + size) return false;
        size -= size_t(found - bytes);
        bytes = found;
    }
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    uint32_t headerSize = be32(bytes + 4);
    if (headerSize < 6 || headerSize > size - 8) return false;
    unsigned format = bytes[8] << 8 | bytes[9];
    unsigned declared = bytes[10] << 8 | bytes[11];
    unsigned division = bytes[12] << 8 | bytes[13];
    if (format > 2 || division == 0) return false;

    // Time code: frames a second (29 stands for 29.97) and ticks a frame,
    // written as beats of one second (1.001 s for 29.97) in which tempo
    // changes have no say.
    TrackWriter w;
    bool timeCode = division & 0x8000;
    uint32_t tempo = DEFAULT_TEMPO;
    if (timeCode) {
        unsigned frames = 256 - (division >> 8), ticks = division & 0xFF;
        if (ticks == 0) return false;
        tempo = frames == 29 ? 1001000 : 1000000;
        division = (frames == 29 ? 30 : frames) * ticks;
    }
    w.division = division;
    if (timeCode) w.setTempo(0, tempo);

    std::vector<Track> tracks;
    if (!findTracks(bytes, size, 8 + size_t(headerSize), declared, tracks)) return false;
    uint64_t endTick = 0;
    bool written = format == 2 ? chainTracks(bytes, tracks, !timeCode, w, endTick)
                               : mergeTracks(bytes, tracks, !timeCode, w, endTick);
    if (!written) return false;
    w.finish(std::max(endTick, w.last));

    piece = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    put16(piece, division);
    piece.insert(piece.end(), {'M', 'T', 'r', 'k'});
    put32(piece, w.out.size());
    piece.insert(piece.end(), w.out.begin(), w.out.end());
    return true;
}
