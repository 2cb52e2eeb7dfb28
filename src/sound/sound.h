// sound.h -- numbered WAV effects and looping MIDI music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int MUSIC_REPEATS = 10000;

// A parsed WAV file: the 18 + n byte format record and the samples.
struct WaveData {
    std::vector<uint8_t> format; // tag, channels, rate, bytes/s, align, bits, n, extra
    std::vector<uint8_t> samples;
};

// Parses a RIFF/WAVE image the way the effect loader does. On failure
// returns false and sets `failure` to the loader's failure text (cp949).
bool parseWave(const uint8_t* bytes, size_t size, WaveData& out, std::string& failure);
// Reads a standard MIDI file of any format and time base (or one wrapped in
// RIFF) and writes the piece as the player plays it: one track in beats,
// lasting at least a refresh. False for bytes that cannot be read as MIDI.
bool readMidiPiece(const uint8_t* bytes, size_t size, std::vector<uint8_t>& piece);
// The fields of a parsed format record the mixer needs (tag 0 if none); an
// extensible record of integer PCM counts as plain PCM (tag 1).
PcmFormat wavePcmFormat(const WaveData& wave);
// Turns packed 24-bit PCM into 32-bit samples, which every mixer takes.
// False (and nothing changed) for any other format.
bool widenPackedSamples(PcmFormat& format, std::vector<uint8_t>& samples);

// The sound object: effect slots and the music player.
class SoundBank {
  public:
    SoundBank();
    void createSoundDevice();
    void allocateSlots(int n);
    void loadWave(const std::string& fileName, int slot);
    void playSound(int slot);
    void stopAllSounds();
    void releaseSound();
    // Releases the effects and shows `text` once, captioned for sound.
    void reportSoundFailure(const char* text);
    bool startMusic();
    bool playMusic(const std::string& fileName);
    void stopMusic();
    bool loadAndPlaySegment(const std::string& fileName, int repeats);

    bool soundDevice = false; // the device is open
    int slotCount = 0;
    std::vector<bool> slots; // slot loaded
    bool musicReady = false;
    bool loaderMissingReported = false;
};

// The one sound bank, made by the shell at start-up; it outlives a shut-down.
extern SoundBank* soundBank;

// Free forms used by the game: do nothing without a sound bank.
void playSound(int slot);
bool playMusic(const std::string& fileName);
