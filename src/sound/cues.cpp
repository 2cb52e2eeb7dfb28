// cues.cpp -- the speech comfort's cues: short sounds made here, not read
// from the data, in slots after the rules' own.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr int CUE_COUNT = 3;
constexpr uint32_t RATE = 22050;

bool on[CUE_COUNT];
int firstCueSlot = -1; // the slot of the first cue that is on, once loaded

// A sine at `hertz` for `ms`, fading out, at `level` of full scale: the
// click is a burst too short to hear as a pitch.
std::vector<int16_t> tone(double hertz, int ms, double level)
{
    const double pi = std::acos(-1.0);
    size_t frames = RATE * size_t(ms) / 1000;
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        double fade = 1.0 - double(i) / double(frames);
        samples[i] = int16_t(32767 * level * fade * std::sin(2 * pi * hertz * double(i) / RATE));
    }
    return samples;
}

std::vector<int16_t> cueSamples(Cue cue)
{
    switch (cue) {
    case Cue::BLOCKED: return tone(1800, 12, 0.25);
    case Cue::GATE: return tone(880, 120, 0.2);
    case Cue::PERSON: return tone(587, 120, 0.2);
    }
    return {};
}

// Slots are handed out in order to the cues that are on.
int slotOf(Cue cue)
{
    int slot = firstCueSlot;
    for (int c = 0; c < int(cue); ++c)
        slot += on[c] ? 1 : 0;
    return slot;
}

} // namespace

void turnCueOn(Cue cue)
{
    on[int(cue)] = true;
}

void resetCues()
{
    for (bool& cue : on)
        cue = false;
    firstCueSlot = -1;
}

int cueSlots()
{
    int n = 0;
    for (bool cue : on)
        n += cue ? 1 : 0;
    return n;
}

void loadCues(int firstSlot)
{
    firstCueSlot = firstSlot;
    PcmFormat format;
    format.channels = 1;
    format.samplesPerSecond = RATE;
    format.bitsPerSample = 16;
    format.blockAlign = 2;
    for (int c = 0; c < CUE_COUNT; ++c) {
        if (!on[c]) continue;
        std::vector<int16_t> samples = cueSamples(Cue(c));
        std::string error;
        platformLoadPcm(slotOf(Cue(c)), format, reinterpret_cast<const uint8_t*>(samples.data()),
                        samples.size() * sizeof(int16_t), error);
    }
}

void playCue(Cue cue)
{
    if (on[int(cue)] && firstCueSlot >= 0) platformPlayPcm(slotOf(cue));
}
