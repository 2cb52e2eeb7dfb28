// The MIDI reader: every standard file is read and written over as one track
// in beats that lasts at least a refresh; only what is not MIDI is refused.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "midiFixtures.h"
#include "sound/sound.h"

using namespace midiFixtures;

namespace {

bool readable(const Bytes& b)
{
    Bytes piece;
    return readMidiPiece(b.data(), b.size(), piece);
}

// A note with a tempo before it, in ticks of the file.
Bytes tempoThenNote(uint32_t tempo)
{
    return join(
        {{0, 0xFF, 0x51, 3, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}, NOTE});
}

Bytes manyTracks(unsigned count)
{
    Bytes file = header(1, count, 480);
    for (unsigned i = 0; i < count; ++i)
        file = join({file, track(NOTE)});
    return file;
}

} // namespace

// The files the player was handed before (in beats, with notes that take
// time) still read, and come out as the one track the player takes.
TEST(MidiReader, PiecesThatTakeTimeReadAsBefore)
{
    Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    const std::pair<const char*, Bytes> cases[] = {
        {"one note", join({header(0, 1, 480), track(NOTE)})},
        {"format 1 with a tempo track", join({header(1, 2, 480), track(tempo), track(NOTE)})},
        {"a track that ends with its chunk",
         join({header(0, 1, 96), track(Bytes(NOTE.begin(), NOTE.end() - 4))})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        Bytes out;
        ASSERT_TRUE(readMidiPiece(file.data(), file.size(), out));
        Piece p = describe(out);
        ASSERT_TRUE(p.valid);
        EXPECT_EQ(p.notes.size(), 1u);
    }
    for (const auto& [name, file] : paddedOrOverlong())
        EXPECT_TRUE(readable(file)) << name;
}

// What a data author may ship on purpose, each read with its timing: the
// note times (microseconds) and the length of one round.
TEST(MidiReader, EveryShapeOfStandardFileReads)
{
    Bytes rest = {0x8F, 0x00, 0xFF, 0x2F, 0x00}; // 1920 ticks: two seconds at 480 a beat
    Bytes program = {0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00};
    // a note of 5 ms at 480 ticks a beat of 500 ms: 4.8 ticks, so 5 ticks at 480 000
    Bytes blip = {0,   0xFF, 0x51, 3,  0x07, 0x53, 0x00, 0,    0x90, 72,
                  100, 5,    0x80, 72, 0,    0,    0xFF, 0x2F, 0};
    // 25 frames of 40 ticks: a tick is a millisecond, tempo events have no say
    Bytes timed = join({tempoThenNote(100000)}); // note at 0, 480 ticks long
    Bytes secondNote = {0x83, 0x60, 0x90, 64, 90, 0x83, 0x60, 64, 0, 0, 0xFF, 0x2F, 0};
    const struct {
        const char* name;
        Bytes file;
        std::vector<double> noteTimes;
        double roundUs;
    } cases[] = {
        {"a two-second rest", join({header(0, 1, 480), track(rest)}), {}, 2e6},
        {"only an end of track", join({header(0, 1, 480), track(END)}), {}, 1e6 / 60},
        {"only a program change", join({header(0, 1, 480), track(program)}), {}, 1e6 / 60},
        {"notes of no length", piecesOfNoLength()[1].second, {0}, 1e6 / 60},
        {"a note of 5 ms", join({header(0, 1, 480), track(blip)}), {0}, 5000},
        {"time code, 25 frames of 40 ticks",
         join({header(0, 1, 0xE728), track(timed)}),
         {0},
         480e3},
        {"time code at 29.97 frames",
         join({header(0, 1, 0xE364), track(NOTE)}),
         {0},
         480 * 1.001e6 / 3000},
        {"format 2: two pieces one after the other, each from the default tempo",
         join({header(2, 2, 480), track(tempoThenNote(250000)), track(NOTE)}),
         {0, 250e3},
         750e3},
        {"format 1: a second track's note in time with the first's tempo",
         join({header(1, 2, 480), track(tempoThenNote(250000)), track(secondNote)}),
         {0, 250e3},
         500e3},
        {"a header of no tracks", header(1, 0, 480), {}, 1e6 / 60},
        {"a header of eight bytes",
         join({{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 1, 0xE0, 0, 0}, track(NOTE)}),
         {0},
         500e3},
        {"200 tracks, more than the player holds", manyTracks(200), std::vector<double>(200, 0),
         500e3},
        {"wrapped in RIFF",
         join({{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0},
               header(0, 1, 480),
               track(NOTE)}),
         {0},
         500e3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        ASSERT_TRUE(readMidiPiece(c.file.data(), c.file.size(), out));
        Piece p = describe(out);
        ASSERT_TRUE(p.valid);
        ASSERT_EQ(p.notes.size(), c.noteTimes.size());
        for (size_t i = 0; i < p.notes.size(); ++i)
            EXPECT_NEAR(p.notes[i], c.noteTimes[i], 1) << "note " << i;
        EXPECT_GE(p.lengthUs, c.roundUs - 1);
        EXPECT_LT(p.lengthUs, c.roundUs * 1.1 + 2000);
        // what the reader writes, it reads again as it is
        Bytes again;
        ASSERT_TRUE(readMidiPiece(out.data(), out.size(), again));
        EXPECT_EQ(again, out);
    }
}

// Waits longer than one number of the file holds (format 2 adds them up)
// keep their time.
TEST(MidiReader, LongWaitsKeepTheirTime)
{
    Bytes first = {0, 0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0};
    Bytes second = {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100, 0, 0xFF, 0x2F, 0};
    Bytes file = join({header(2, 2, 0xE728), track(first), track(second)});
    Bytes out;
    ASSERT_TRUE(readMidiPiece(file.data(), file.size(), out));
    Piece p = describe(out);
    ASSERT_TRUE(p.valid);
    ASSERT_EQ(p.noteTicks.size(), 2u);
    EXPECT_EQ(p.noteTicks[1], 2 * uint64_t(0x0FFFFFFF));
}

TEST(MidiReader, RefusesOnlyWhatIsNotMidi)
{
    Bytes good = join({header(0, 1, 480), track(NOTE)});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5A)},
        {"header only, a track declared", header(0, 1, 480)},
        {"header cut short", Bytes(good.begin(), good.begin() + 12)},
        {"first of two tracks past the end",
         join({header(1, 2, 480), track(NOTE, 4000), track(NOTE)})},
        {"last track past the end without its end event",
         join({header(0, 1, 480), track(Bytes(NOTE.begin(), NOTE.end() - 4), 4000)})},
        {"fewer tracks than the header declares", join({header(1, 2, 480), track(NOTE)})},
        {"event past the track", join({header(0, 1, 480), track({0x00, 0xFF, 0x01, 0x40, 'a'})})},
        {"running status at start", join({header(0, 1, 480), track({0x00, 60, 100})})},
        {"overlong number", join({header(0, 1, 480), track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
        {"a system message in a track", join({header(0, 1, 480), track({0x00, 0xF2, 1, 2})})},
        {"tempo zero", join({header(0, 1, 480), track(tempoThenNote(0))})},
        {"zero division", join({header(0, 1, 0), track(NOTE)})},
        {"time code of no ticks a frame", join({header(0, 1, 0xE700), track(NOTE)})},
        {"format 3", join({header(3, 1, 480), track(NOTE)})},
        {"cut inside the notes", Bytes(good.begin(), good.end() - 6)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(readable(c.file)) << c.name;
    Bytes out;
    EXPECT_FALSE(readMidiPiece(nullptr, 100, out));
}
