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

// The speech comfort's cues, sounds the rules never make: a soft click for
// a step the way shuts, a tone for a gate or a door in front and one for a
// person. Each is off until turned on (before the bank opens its slots,
// where each on gets a slot after the rules' own); playCue does nothing
// for a cue that is off.
enum class Cue { BLOCKED, GATE, PERSON };
void turnCueOn(Cue cue);
void playCue(Cue cue);
// Tests only: every cue off.
void resetCues();
// The bank's part: how many slots the cues that are on take, and their
// sounds loaded into the slots from `firstSlot` on.
int cueSlots();
void loadCues(int firstSlot);
bool playMusic(const std::string& fileName);
