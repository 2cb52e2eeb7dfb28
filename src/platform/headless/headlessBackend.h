// headlessBackend.h -- the machine without a window: virtual clock, key script, silent sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

bool headlessInit(const PlatformOptions& options, std::string& error, int& failure);
void headlessShutdown();
uint32_t headlessTicks();   // advances the clock 1 ms
uint32_t headlessNow();     // the clock, untouched (for the trace)
void headlessWaitRefresh(); // on to the next 1/60 s boundary
ScriptEnd headlessPollKeys(uint8_t keys[256]);
// The first 1/60 s boundary after `now` (in ms, rounded up).
uint64_t nextRefreshBoundary(uint64_t now);

// A silent device that accepts every buffer and piece.
bool headlessAudioOpen(std::string& error);
void headlessAllocatePcmSlots(int count);
bool headlessLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                     std::string& error);
bool headlessPlayPcm(int slot);
void headlessStopAllPcm();
void headlessReleaseAudio();
bool headlessMusicOpen(std::string& error);
bool headlessPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error);
void headlessStopMidi();
