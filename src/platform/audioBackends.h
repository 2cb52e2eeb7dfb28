// audioBackends.h -- the two audio backends behind the platform's sound calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// SDL2_mixer: effect slots on mixer channels, MIDI through FluidSynth.
bool sdlAudioOpen(std::string& error);
void sdlAllocatePcmSlots(int count);
bool sdlLoadPcm(int slot, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error);
// The samples in the device's format (SDL's conversion), exactly as long as
// the converted sound; false for an effect too long to keep.
bool sdlConvertEffect(const PcmFormat& format, const uint8_t* data, size_t size, int deviceRate,
                      uint16_t deviceFormat, int deviceChannels, std::vector<uint8_t>& out,
                      std::string& error);
// The memory the effect slots hold, for the tests of the conversion.
size_t sdlPcmBytesKept();
bool sdlPlayPcm(int slot);
void sdlStopAllPcm();
void sdlReleaseAudio();
bool sdlMusicOpen(std::string& error);
bool sdlPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error);
void sdlStopMidi();
// Waits until the sound device has been opened (it opens in the background).
void sdlAudioSettle();
// The SoundFont the music would use, by the search order; "" when none exists.
std::string sdlFindSoundFont();

// Headless: a silent device that accepts every buffer and piece.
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

// Formats both backends take: PCM, 1..8 channels, 8/16/32 bits, one frame a block.
bool pcmFormatSupported(const PcmFormat& format);
