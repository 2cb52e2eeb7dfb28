// music.cpp -- one MIDI piece at a time, repeated, each new one cutting the last.
#include <cstdio>

#include "core/files.h"
#include "core/text.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

// The failure texts are cp949; the message box takes UTF-8.
void musicSetUpFailed(const char* text)
{
    platformMessageBox("Error", toUtf8(text).c_str());
}

void musicFailed(const char* text)
{
    platformMessageBox("DMusic Error", toUtf8(text).c_str());
}

} // namespace

// The synthesizer renders through the bank's device, so without one there
// is no music either. A set-up failure is shown once; musicReady stays false
// and the first piece asked for later reports the missing loader. Only the
// first: a modal box at every change of music would stop the game at every
// battle for a failure the player already knows of.
bool SoundBank::startMusic()
{
    musicReady = false;
    if (!soundDevice) {
        musicSetUpFailed("DMUSIC: DirectSound");
        return false;
    }
    std::string error;
    if (!platformMusicOpen(error)) {
        if (!error.empty()) std::fprintf(stderr, "ravmel: music: %s\n", error.c_str());
        musicSetUpFailed("DMUSIC: SoftWare Synth Port");
        return false;
    }
    musicReady = true;
    return true;
}

bool SoundBank::playMusic(const std::string& fileName)
{
    stopMusic();
    return loadAndPlaySegment(fileName, MUSIC_REPEATS);
}

void SoundBank::stopMusic()
{
    platformStopMidi();
}

// A file that is missing or cannot be read as MIDI is refused before the
// mixer sees it: the music stays stopped and the game goes on. Any other
// plays, written over into the form the player takes.
bool SoundBank::loadAndPlaySegment(const std::string& fileName, int repeats)
{
    if (!musicReady) {
        if (!loaderMissingReported) musicFailed(T("다이렉트 뮤직 로더 없음"));
        loaderMissingReported = true;
        return false;
    }
    std::vector<uint8_t> bytes, piece;
    if (!readWholeFile(dataFile(fileName), bytes) ||
        !readMidiPiece(bytes.data(), bytes.size(), piece)) {
        musicFailed(T("세그먼트 에러"));
        return false;
    }
    int plays = (repeats & 0xFFFF) + 1; // the repeat count keeps its low 16 bits
    std::string error;
    if (!platformPlayMidi(piece.data(), piece.size(), plays, fileName, error)) {
        if (!error.empty())
            std::fprintf(stderr, "ravmel: %s: %s\n", fileName.c_str(), error.c_str());
        musicFailed(T("소프프웨어 신디포트 활성화 에러 "));
        return false;
    }
    return true;
}

bool playMusic(const std::string& fileName)
{
    return soundBank ? soundBank->playMusic(fileName) : false;
}
