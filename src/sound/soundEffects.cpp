// soundEffects.cpp -- the sound bank's device and its numbered effect slots.
#include <cstdio>

#include "core/files.h"
#include "core/text.h"
#include "platform/platform.h"
#include "sound/sound.h"

SoundBank* soundBank = nullptr;

namespace {

// An effect lasts a few seconds; a file that would keep minutes of sound (or
// more bytes than a conversion may use) is refused as unreadable.
bool tooLongForAnEffect(const PcmFormat& format, size_t bytes)
{
    if (format.blockAlign == 0 || format.samplesPerSecond == 0) return false;
    uint64_t frames = bytes / format.blockAlign;
    return frames > uint64_t(PCM_MAX_SECONDS) * format.samplesPerSecond ||
           bytes > PCM_MAX_WORKING_BYTES;
}

} // namespace

SoundBank::SoundBank()
{
    createSoundDevice();
    startMusic();
}

void SoundBank::createSoundDevice()
{
    std::string error;
    soundDevice = platformAudioOpen(error);
    if (!soundDevice) {
        if (!error.empty()) std::fprintf(stderr, "ravmel: sound: %s\n", error.c_str());
        reportSoundFailure(T("객체 생성 실패"));
    }
}

void SoundBank::allocateSlots(int n)
{
    slotCount = n < 0 ? 0 : n;
    slots.assign(size_t(slotCount), false);
    if (!soundDevice) return;
    platformAllocatePcmSlots(slotCount + cueSlots());
    loadCues(slotCount);
}

// After a failure the device is gone: every later load does nothing, so one
// bad file is reported once and never touches a released buffer.
void SoundBank::loadWave(const std::string& fileName, int slot)
{
    if (!soundDevice || slot < 0 || slot >= slotCount) return;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dataFile(fileName), bytes)) {
        reportSoundFailure(T("WAV 화일을 읽을수 없음"));
        return;
    }
    WaveData wave;
    std::string failure;
    if (!parseWave(bytes.data(), bytes.size(), wave, failure)) {
        reportSoundFailure(failure.c_str());
        return;
    }
    PcmFormat format = wavePcmFormat(wave);
    widenPackedSamples(format, wave.samples);
    if (tooLongForAnEffect(format, wave.samples.size())) {
        std::fprintf(stderr, "ravmel: %s: longer than %u seconds, not an effect\n",
                     fileName.c_str(), PCM_MAX_SECONDS);
        reportSoundFailure(T("WAV 화일을 읽을수 없음"));
        return;
    }
    std::string error;
    if (!platformLoadPcm(slot, format, wave.samples.data(), wave.samples.size(), error)) {
        if (!error.empty())
            std::fprintf(stderr, "ravmel: %s: %s\n", fileName.c_str(), error.c_str());
        reportSoundFailure(T("사운드버퍼 생성실패"));
        return;
    }
    slots[size_t(slot)] = true;
}

void SoundBank::playSound(int slot)
{
    if (!soundDevice || slot < 0 || slot >= slotCount || !slots[size_t(slot)]) return;
    platformPlayPcm(slot);
}

void SoundBank::stopAllSounds()
{
    if (soundDevice) platformStopAllPcm();
}

// Ends the effects for the rest of the run; the music keeps its own player.
void SoundBank::releaseSound()
{
    stopAllSounds();
    if (soundDevice) platformReleaseAudio();
    slots.clear();
    slotCount = 0;
    soundDevice = false;
}

void SoundBank::reportSoundFailure(const char* text)
{
    if (soundDevice) releaseSound();
    platformMessageBox("다이렉트 사운드", toUtf8(text).c_str());
}

void playSound(int slot)
{
    if (soundBank) soundBank->playSound(slot);
}
