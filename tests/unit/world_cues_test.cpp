// The speech comfort's cues at the hero's steps: a click when the way is
// shut, a tone for a gate or a locked door in front and one for a person,
// each only while turned on; the rules' own slots stay where they were.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/gameState.h"
#include "field/field.h"
#include "input/input.h"
#include "platform/platform.h"
#include "scratchDir.h"
#include "sound/sound.h"
#include "world/world.h"

namespace {

constexpr int RULES_SLOTS = 5;

// The "sound N" lines a few steps up against `front` (north of the hero)
// leave in the trace, with the cues given turned on.
std::vector<std::string> soundsOfSteps(std::initializer_list<Cue> cues, int front)
{
    ScratchDir scratch;
    std::string trace = (scratch.path / "trace.txt").string();
    PlatformOptions options;
    options.headless = true;
    options.traceFile = trace;
    std::string error;
    EXPECT_TRUE(platformInit(options, error)) << error;
    for (Cue cue : cues)
        turnCueOn(cue);
    EXPECT_TRUE(platformAudioOpen(error)) << error;
    platformAllocatePcmSlots(RULES_SLOTS + cueSlots());
    loadCues(RULES_SLOTS);

    std::memset(&gameState, 0, sizeof gameState);
    std::memset(&fieldMap, 0, sizeof fieldMap);
    gameState.mapNumber = 3;
    gameState.posX = gameState.posY = 20; // the hero on (28, 28)
    resetRandom();                        // the first draws meet no enemy
    fieldMap.objectLayer[26 * MAP_SIDE + 28] = static_cast<int8_t>(front);
    moveHero(KEY_UP); // a free step, with `front` now before him
    moveHero(KEY_UP); // against it
    platformShutdown();

    std::vector<std::string> sounds;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find(" sound ") != std::string::npos)
            sounds.push_back(line.substr(line.find("sound")));
    return sounds;
}

} // namespace

TEST(Cues, EachSaysWhatTheStepMetOnlyWhenOn)
{
    const std::initializer_list<Cue> all = {Cue::BLOCKED, Cue::GATE, Cue::PERSON};
    struct Case {
        const char* what;
        std::initializer_list<Cue> cues;
        int front;
        std::vector<std::string> sounds;
    } cases[] = {
        {"a wall, every cue on", all, 5, {"sound 5"}},
        {"a gate", all, 12, {"sound 6", "sound 5", "sound 6"}},
        {"the way back out", all, 24, {"sound 6", "sound 5", "sound 6"}},
        {"a locked door", all, 30, {"sound 6", "sound 5", "sound 6"}},
        {"a treasure is no door", all, 31, {"sound 5"}},
        {"a person", all, 70, {"sound 7", "sound 5", "sound 7"}},
        {"facing cues alone take the first free slots",
         {Cue::GATE, Cue::PERSON},
         70,
         {"sound 6", "sound 6"}},
        {"every cue off", {}, 70, {}},
    };
    for (const Case& c : cases) {
        resetCues();
        EXPECT_EQ(soundsOfSteps(c.cues, c.front), c.sounds) << c.what;
    }
    resetCues();
}
