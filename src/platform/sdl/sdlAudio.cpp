// sdlAudio.cpp -- effects and MIDI music on SDL2_mixer, MIDI through FluidSynth.
//
// Each effect slot is one mixer channel, so playing a slot cuts it off and
// starts it again while the other slots go on sounding. Every piece is loaded
// afresh from its bytes: a halted MIDI piece cannot be rewound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audioBackends.h"
#include "platform/backend.h"
#include "platform/regularFile.h"

namespace {

struct Slot {
    std::vector<Uint8> pcm;  // in the device format; the chunk does not own it
    Mix_Chunk* chunk = nullptr;
};

// Kept on the heap and never destroyed: the mixer's thread may still be
// reading a slot while the program's statics are torn down at exit.
struct AudioState {
    std::vector<Slot> slots;
    std::vector<Uint8> pieceBytes;
    Mix_Music* piece = nullptr;
    std::string soundFont;
    bool silentDevice = false; // SDL's dummy driver: nobody hears anything
};
AudioState& audio = *new AudioState;

const char* const SYSTEM_SOUNDFONTS[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// Only a regular file can be a SoundFont: a FIFO would hang the opening.
bool fileExists(const std::string& path)
{
    return isRegularFile(path);
}

// The first existing file of a list separated by ':' or ';'.
std::string firstExisting(const std::string& list)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(":;", start);
        if (end == std::string::npos) end = list.size();
        std::string path = list.substr(start, end - start);
        if (fileExists(path)) return path;
        start = end + 1;
    }
    return "";
}

int mixerVolume(int percent)
{
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    return percent * MIX_MAX_VOLUME / 100;
}

// Samples per mixing pass: short on a sound card, for effects on the key
// press; long on the silent driver, whose mixing thread nobody waits for and
// would otherwise wake forty times a second.
constexpr int CARD_CHUNK = 1024;
constexpr int SILENT_CHUNK = 8192;

bool openDevice(std::string& error, int chunk)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, chunk) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void freeSlot(int index)
{
    Slot& slot = audio.slots[size_t(index)];
    if (slot.chunk) {
        Mix_HaltChannel(index);
        Mix_FreeChunk(slot.chunk);
        slot.chunk = nullptr;
    }
    slot.pcm.clear();
    slot.pcm.shrink_to_fit();
}

void freeSlots()
{
    for (int i = 0; i < int(audio.slots.size()); ++i) freeSlot(i);
    audio.slots.clear();
}

SDL_AudioFormat sampleFormat(uint16_t bits)
{
    return bits == 8 ? AUDIO_U8 : bits == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
}

}  // namespace

std::string sdlFindSoundFont()
{
    const std::string& chosen = platformOptions().soundFont;
    std::string found = fileExists(chosen) ? chosen : firstExisting(chosen);
    if (found.empty()) {
        const char* env = std::getenv("SDL_SOUNDFONTS");
        if (env) found = firstExisting(env);
    }
    for (const char* path : SYSTEM_SOUNDFONTS)
        if (found.empty() && fileExists(path)) found = path;
    return found;
}

// Without a sound card the game still runs with SDL's silent dummy driver,
// so effects and music keep their timing; that is said once, on stderr.
bool sdlAudioOpen(std::string& error)
{
    setenv("OMP_WAIT_POLICY", "passive", 0);  // FluidSynth's threads must not spin
    // The SoundFont must be named before the MIDI decoder starts.
    audio.soundFont = sdlFindSoundFont();
    if (!audio.soundFont.empty()) Mix_SetSoundFonts(audio.soundFont.c_str());
    Mix_Init(MIX_INIT_MID);
    std::string reason;
    if (!openDevice(reason, CARD_CHUNK)) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyReason;
        if (!openDevice(dummyReason, SILENT_CHUNK)) {
            error = reason + "; " + dummyReason;
            return false;
        }
        std::fprintf(stderr, "ravmel: no audio device (%s); playing to the silent dummy driver\n",
                     reason.c_str());
        audio.silentDevice = true;
    }
    Mix_VolumeMusic(mixerVolume(platformOptions().musicVolume));
    return true;
}

void sdlAllocatePcmSlots(int count)
{
    freeSlots();
    Mix_AllocateChannels(count);
    Mix_Volume(-1, mixerVolume(platformOptions().effectVolume));
    audio.slots.resize(size_t(count));
}

// Sizes are worked out in 64 bits before anything is allocated: an effect
// longer than PCM_MAX_SECONDS, or one whose conversion would need more than
// SDL's int lengths hold, is refused. The result keeps exactly the
// converted bytes, not SDL's working room.
bool sdlConvertEffect(const PcmFormat& format, const uint8_t* data, size_t size, int deviceRate,
                      uint16_t deviceFormat, int deviceChannels, std::vector<uint8_t>& out,
                      std::string& error)
{
    out.clear();
    if (format.blockAlign == 0 || format.samplesPerSecond == 0) {
        error = "no sample frames";
        return false;
    }
    uint64_t frames = size / format.blockAlign;
    if (frames > uint64_t(PCM_MAX_SECONDS) * format.samplesPerSecond) {
        error = "an effect longer than " + std::to_string(PCM_MAX_SECONDS) + " seconds";
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, sampleFormat(format.bitsPerSample), Uint8(format.channels),
                          int(format.samplesPerSecond), deviceFormat, Uint8(deviceChannels),
                          deviceRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    uint64_t inBytes = frames * format.blockAlign;
    uint64_t working = inBytes * uint64_t(cvt.len_mult < 1 ? 1 : cvt.len_mult);
    if (working > PCM_MAX_WORKING_BYTES) {
        error = "the effect's conversion would need " + std::to_string(working) + " bytes";
        return false;
    }
    std::vector<uint8_t> work(size_t(working), 0);
    std::copy(data, data + inBytes, work.begin());
    cvt.buf = work.data();
    cvt.len = int(inBytes);
    size_t length = size_t(inBytes);
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = SDL_GetError();
            return false;
        }
        length = cvt.len_cvt < 0 ? 0 : std::min(size_t(cvt.len_cvt), work.size());
    }
    out.assign(work.begin(), work.begin() + std::ptrdiff_t(length));
    return true;
}

bool sdlLoadPcm(int index, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error)
{
    if (index < 0 || index >= int(audio.slots.size())) {
        error = "no such slot";
        return false;
    }
    freeSlot(index);
    int rate = 0, channels = 0;
    Uint16 deviceFormat = 0;
    if (!Mix_QuerySpec(&rate, &deviceFormat, &channels)) {
        error = Mix_GetError();
        return false;
    }
    Slot& slot = audio.slots[size_t(index)];
    if (!sdlConvertEffect(format, data, size, rate, deviceFormat, channels, slot.pcm, error))
        return false;
    slot.chunk = Mix_QuickLoad_RAW(slot.pcm.data(), Uint32(slot.pcm.size()));
    if (!slot.chunk) {
        error = Mix_GetError();
        slot.pcm.clear();
        return false;
    }
    return true;
}

size_t sdlPcmBytesKept()
{
    size_t bytes = 0;
    for (const Slot& slot : audio.slots) bytes += slot.pcm.capacity();
    return bytes;
}

bool sdlPlayPcm(int index)
{
    if (index < 0 || index >= int(audio.slots.size()) || !audio.slots[size_t(index)].chunk)
        return false;
    Mix_PlayChannel(index, audio.slots[size_t(index)].chunk, 0);
    return true;
}

void sdlStopAllPcm()
{
    if (!audio.slots.empty()) Mix_HaltChannel(-1);
}

// The effects end here; the device stays open for the music.
void sdlReleaseAudio()
{
    freeSlots();
    Mix_AllocateChannels(0);
}

bool sdlMusicOpen(std::string& error)
{
    if (audio.soundFont.empty()) {
        error = "no SoundFont found (set --soundfont or SDL_SOUNDFONTS, or install "
                "timgm6mb-soundfont)";
        return false;
    }
    if (!Mix_HasMusicDecoder("MIDI")) {
        error = "the mixer has no MIDI decoder";
        return false;
    }
    return true;
}

bool sdlPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error)
{
    sdlStopMidi();
    audio.pieceBytes.assign(data, data + size);
    SDL_RWops* rw = SDL_RWFromConstMem(audio.pieceBytes.data(), int(audio.pieceBytes.size()));
    audio.piece = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!audio.piece) {
        error = Mix_GetError();
        return false;
    }
    if (Mix_PlayMusic(audio.piece, plays) != 0) {
        error = Mix_GetError();
        sdlStopMidi();
        return false;
    }
    // Synthesising music into the silent driver would cost a few percent of
    // a core for nothing; the game never waits on the music.
    if (audio.silentDevice) Mix_PauseMusic();
    return true;
}

void sdlStopMidi()
{
    if (!audio.piece) return;
    Mix_HaltMusic();
    Mix_FreeMusic(audio.piece);
    audio.piece = nullptr;
}
