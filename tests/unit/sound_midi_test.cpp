// The MIDI check keeps files that would hang the synthesizer from reaching it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "midiFixtures.h"
#include "sound/sound.h"

using namespace midiFixtures;

namespace {

bool playable(const Bytes& b)
{
    return isPlayableMidi(b.data(), b.size());
}

} // namespace

TEST(MidiCheck, AcceptsPiecesThatTakeTime)
{
    EXPECT_TRUE(playable(join({header(0, 1, 480), track(NOTE)})));
    // format 1: a tempo track without notes beside the one that sounds
    Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_TRUE(playable(join({header(1, 2, 480), track(tempo), track(NOTE)})));
    // a quarter second at twice the default speed still loops
    Bytes faster = {0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90};
    faster.insert(faster.end(), NOTE.begin(), NOTE.end());
    EXPECT_TRUE(playable(join({header(0, 1, 480), track(faster)})));
    // a track that ends with its chunk instead of an end event
    EXPECT_TRUE(playable(join({header(0, 1, 96), track(Bytes(NOTE.begin(), NOTE.end() - 4))})));
    for (const auto& [name, file] : paddedOrOverlong())
        EXPECT_TRUE(playable(file)) << name;
}

TEST(MidiCheck, RefusesWhatWouldSpinOrReadPastTheEnd)
{
    Bytes good = join({header(0, 1, 480), track(NOTE)});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"garbage", Bytes(64, 0x5A)},
        {"header only", header(0, 1, 480)},
        {"header cut short", Bytes(good.begin(), good.begin() + 12)},
        {"empty track", piecesOfNoLength()[0].second},
        {"silent time", join({header(0, 1, 480), track({0x83, 0x60, 0xFF, 0x2F, 0x00})})},
        {"notes of no length", piecesOfNoLength()[1].second},
        {"first of two tracks past the end",
         join({header(1, 2, 480), track(NOTE, 4000), track(NOTE)})},
        {"last track past the end without its end event",
         join({header(0, 1, 480), track(Bytes(NOTE.begin(), NOTE.end() - 4), 4000)})},
        {"fewer tracks than the header declares", join({header(1, 2, 480), track(NOTE)})},
        {"event past the track", join({header(0, 1, 480), track({0x00, 0xFF, 0x01, 0x40, 'a'})})},
        {"running status at start", join({header(0, 1, 480), track({0x00, 60, 100})})},
        {"overlong number", join({header(0, 1, 480), track({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})})},
        {"a microsecond a beat",
         join({header(0, 1, 480), track(join({{0, 0xFF, 0x51, 3, 0, 0, 1}, NOTE}))})},
        {"tempo zero", join({header(0, 1, 480), track(join({{0, 0xFF, 0x51, 3, 0, 0, 0}, NOTE}))})},
        {"zero division", join({header(0, 1, 0), track(NOTE)})},
        {"timecode division", join({header(0, 1, 0xE728), track(NOTE)})},
        {"format 2", join({header(2, 1, 480), track(NOTE)})},
        {"cut inside the notes", Bytes(good.begin(), good.end() - 6)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(playable(c.file)) << c.name;
    EXPECT_FALSE(isPlayableMidi(nullptr, 100));
}
