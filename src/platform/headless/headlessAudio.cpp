// headlessAudio.cpp -- the headless machine's silent sound device.
//
// It takes every buffer and piece a real device would and plays nothing;
// the trace events of the platform layer are all that is left of them.
#include <vector>

#include "platform/headless/headlessBackend.h"

namespace {
std::vector<bool> loaded; // slot holds samples
}

bool headlessAudioOpen(std::string&)
{
    return true;
}

void headlessAllocatePcmSlots(int count)
{
    loaded.assign(size_t(count), false);
}

bool headlessLoadPcm(int slot, const PcmFormat&, const uint8_t*, size_t, std::string& error)
{
    if (slot < 0 || size_t(slot) >= loaded.size()) {
        error = "no such slot";
        return false;
    }
    loaded[size_t(slot)] = true;
    return true;
}

bool headlessPlayPcm(int slot)
{
    return slot >= 0 && size_t(slot) < loaded.size() && loaded[size_t(slot)];
}

void headlessStopAllPcm() {}

void headlessReleaseAudio()
{
    loaded.clear();
}

bool headlessMusicOpen(std::string&)
{
    return true;
}

bool headlessPlayMidi(const uint8_t*, size_t, int, std::string&)
{
    return true;
}

void headlessStopMidi() {}
