// sdlAudio.cpp -- effects on SDL2_mixer, MIDI music through one FluidSynth
// synthesizer, the sound device opened off the path to the first frame.
//
// Each effect slot is one mixer channel, so playing a slot cuts it off and
// starts it again while the other slots go on sounding. The device is opened
// on a thread of its own (a missing sound card takes a tenth of a second to
// give up on); until it is open, effects are kept as loaded and the piece
// asked for waits. Both libraries are loaded on that thread too
// (sdlAudioLibraries.h), and only once a sound device is found: without one
// (SDL's dummy driver) neither is loaded and no device thread runs. The synthesizer and its
// SoundFont are made once, there, and kept: a change of music only swaps the MIDI player.
#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdlAudioLibraries.h"
#include "platform/sdl/sdlBackend.h"

namespace {

struct Slot {
    PcmFormat format{};
    std::vector<Uint8> loaded; // as loaded, until the device's format is known
    std::vector<Uint8> pcm;    // in the device format; the chunk does not own it
    Mix_Chunk* chunk = nullptr;
};

// SILENT: no sound device but SDL's dummy driver, so no mixer either; the
// effects and the music count as played, as on a device nobody hears.
enum class Device { CLOSED, OPENING, OPEN, SILENT, FAILED };

// Kept on the heap and never destroyed: the mixer's thread may still be
// reading a slot while the program's statics are torn down at exit.
struct AudioState {
    // Everything below, between the game and the opener. Mixer calls lock
    // SDL's audio device, whose thread takes `music`: never the other way.
    std::mutex lock;
    std::mutex music; // the synthesizer and the player, against the mixer's thread
    Device device = Device::CLOSED;
    std::thread opener;
    std::vector<Slot> slots;
    std::string soundFont;
    bool silentDevice = false; // SDL's dummy driver: nobody hears anything
    int rate = 44100, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::vector<Uint8> pieceBytes; // the piece playing, or waiting for the device
    int piecePlays = 0;            // 0: no piece
    std::vector<short> mono;       // a one-channel device's other channel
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

// The first existing file of a list separated by ':' or ';' (on Windows,
// where ':' follows a drive letter, by ';' only).
std::string firstExisting(const std::string& list)
{
#ifdef _WIN32
    const char* const separators = ";";
#else
    const char* const separators = ":;";
#endif
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find_first_of(separators, start);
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

// ALSA tells stderr every step of its search for a card that is not there;
// one line of our own says it instead.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void hushAlsa(bool hush)
{
#ifdef _WIN32
    (void)hush; // no ALSA there
#else
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    auto set =
        alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
    if (set) set(hush ? quietAlsa : nullptr);
#endif
}

bool openDevice(std::string& error, int chunk)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (mixer.Mix_OpenAudio(44100, AUDIO_S16SYS, 2, chunk) != 0) {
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
        mixer.Mix_HaltChannel(index);
        mixer.Mix_FreeChunk(slot.chunk);
        slot.chunk = nullptr;
    }
    slot = Slot();
}

void freeSlots()
{
    if (audio.device == Device::OPEN)
        for (int i = 0; i < int(audio.slots.size()); ++i)
            freeSlot(i);
    audio.slots.clear();
}

SDL_AudioFormat sampleFormat(uint16_t bits)
{
    return bits == 8 ? AUDIO_U8 : bits == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
}

// The slot's samples converted into the open device's format, as a chunk.
bool convertSlot(Slot& slot, std::string& error)
{
    bool converted = sdlConvertEffect(slot.format, slot.loaded.data(), slot.loaded.size(),
                                      audio.rate, audio.format, audio.channels, slot.pcm, error);
    slot.loaded.clear();
    slot.loaded.shrink_to_fit();
    if (!converted) return false;
    slot.chunk = mixer.Mix_QuickLoad_RAW(slot.pcm.data(), Uint32(slot.pcm.size()));
    if (!slot.chunk) {
        error = Mix_GetError();
        slot.pcm.clear();
        return false;
    }
    return true;
}

// The music, rendered by the synthesizer straight into the mixer's stream
// (on the mixer's thread).
void renderMusic(void*, Uint8* stream, int bytes)
{
    std::lock_guard<std::mutex> hold(audio.music);
    if (!audio.synth || !audio.player) return; // the mixer left silence
    int frames = bytes / int(sizeof(short)) / audio.channels;
    short* out = reinterpret_cast<short*>(stream);
    if (audio.channels == 1) {
        audio.mono.resize(size_t(frames));
        synth.fluid_synth_write_s16(audio.synth, frames, out, 0, 1, audio.mono.data(), 0, 1);
    } else {
        // Left and right into the first two channels of each frame.
        synth.fluid_synth_write_s16(audio.synth, frames, out, 0, audio.channels, out, 1,
                                    audio.channels);
    }
}

void stopPlayer()
{
    std::lock_guard<std::mutex> hold(audio.music);
    if (!audio.player) return;
    synth.fluid_player_stop(audio.player);
    synth.delete_fluid_player(audio.player);
    audio.player = nullptr;
    // The notes of the old piece end at once, and its programs go with it.
    if (audio.synth) synth.fluid_synth_system_reset(audio.synth);
}

// Starts the piece in audio.pieceBytes on the synthesizer; under the lock.
bool startPlayer(std::string& error)
{
    std::lock_guard<std::mutex> hold(audio.music);
    audio.player = synth.new_fluid_player(audio.synth);
    if (!audio.player || synth.fluid_player_add_mem(audio.player, audio.pieceBytes.data(),
                                                    audio.pieceBytes.size()) != FLUID_OK) {
        error = "not a MIDI file the synthesizer can play";
        if (audio.player) synth.delete_fluid_player(audio.player);
        audio.player = nullptr;
        return false;
    }
    synth.fluid_player_set_loop(audio.player, audio.piecePlays); // plays this many times in all
    synth.fluid_player_play(audio.player);
    return true;
}

// The synthesizer with the SoundFont loaded, at the device's rate.
void makeSynth()
{
    audio.settings = synth.new_fluid_settings();
    if (!audio.settings) return;
    synth.fluid_settings_setnum(audio.settings, "synth.sample-rate", audio.rate);
    synth.fluid_settings_setstr(audio.settings, "player.timing-source", "sample");
    synth.fluid_settings_setint(audio.settings, "synth.lock-memory", 0);
    audio.synth = synth.new_fluid_synth(audio.settings);
    if (!audio.synth) return;
    synth.fluid_synth_set_gain(audio.synth,
                               float(mixerVolume(platformOptions().musicVolume)) / MIX_MAX_VOLUME);
    // The SoundFont's samples load in parallel on OpenMP threads, which then
    // stay for the rest of the run. One thread, this one, loads it.
    if (synth.omp_set_num_threads) synth.omp_set_num_threads(1);
    if (synth.fluid_synth_sfload(audio.synth, audio.soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "ravmel: cannot load the SoundFont %s; playing without music\n",
                     audio.soundFont.c_str());
        synth.delete_fluid_synth(audio.synth);
        audio.synth = nullptr;
    }
}

// The opener's work: the device, the synthesizer, then whatever the game
// asked for meanwhile.
// Whether a sound device of any use is there: SDL's audio opens on a driver
// other than the dummy one, and a device opens on it (closed again: the
// mixer opens its own). Asked before the mixer and the synthesizer are
// loaded, so that a machine without sound never loads them.
bool soundDeviceThere(std::string& reason)
{
    hushAlsa(true);
    bool there = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!there) reason = SDL_GetError();
    const char* driver = there ? SDL_GetCurrentAudioDriver() : nullptr;
    if (there && (!driver || std::strcmp(driver, "dummy") == 0)) {
        reason = "SDL's dummy driver";
        there = false;
    }
    if (there) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = CARD_CHUNK;
        SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (probe == 0) reason = SDL_GetError();
        there = probe != 0;
        if (probe) SDL_CloseAudioDevice(probe);
    }
    hushAlsa(false);
    if (!there) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return there;
}

// No device: the effects and the music go unheard, and nothing is loaded.
void goSilent(const std::string& reason)
{
    std::fprintf(stderr, "ravmel: no sound device (%s); playing silently\n", reason.c_str());
    std::lock_guard<std::mutex> hold(audio.lock);
    audio.silentDevice = true;
    audio.device = Device::SILENT;
}

void openInBackground()
{
    std::string reason;
    if (!soundDeviceThere(reason)) {
        goSilent(reason);
        return;
    }
    if (!loadMixer(reason)) {
        std::fprintf(stderr, "ravmel: no sound: SDL2_mixer: %s\n", reason.c_str());
        std::lock_guard<std::mutex> hold(audio.lock);
        audio.device = Device::FAILED;
        return;
    }
    hushAlsa(true);
    bool opened = openDevice(reason, CARD_CHUNK);
    hushAlsa(false);
    bool silent = false;
    if (!opened) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyReason;
        opened = openDevice(dummyReason, SILENT_CHUNK);
        if (opened)
            std::fprintf(stderr, "ravmel: no sound device (%s); playing silently\n",
                         reason.c_str());
        else
            std::fprintf(stderr, "ravmel: no sound at all: %s; %s\n", reason.c_str(),
                         dummyReason.c_str());
        silent = true;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (opened && mixer.Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS) {
        audio.rate = rate;
        audio.channels = channels;
        audio.format = format;
        // Synthesising music into the silent driver would cost a few percent
        // of a core and the SoundFont's memory for nobody.
        std::string why;
        if (!silent && !audio.soundFont.empty()) {
            if (loadSynth(why))
                makeSynth();
            else
                std::fprintf(stderr, "ravmel: no music: FluidSynth: %s\n", why.c_str());
        }
    }
    std::lock_guard<std::mutex> hold(audio.lock);
    audio.silentDevice = silent;
    audio.device = opened ? Device::OPEN : Device::FAILED;
    if (!opened) return;
    mixer.Mix_AllocateChannels(int(audio.slots.size()));
    mixer.Mix_Volume(-1, mixerVolume(platformOptions().effectVolume));
    for (Slot& slot : audio.slots) {
        std::string error;
        if (!slot.loaded.empty() && !convertSlot(slot, error))
            std::fprintf(stderr, "ravmel: a sound effect cannot be played: %s\n", error.c_str());
    }
    if (audio.synth) {
        mixer.Mix_HookMusic(renderMusic, nullptr);
        std::string error;
        if (audio.piecePlays > 0 && !startPlayer(error))
            std::fprintf(stderr, "ravmel: the music cannot be played: %s\n", error.c_str());
    }
}

} // namespace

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
#ifdef _WIN32
    // The Windows folder carries its SoundFont beside the programs.
    if (char* base = found.empty() ? SDL_GetBasePath() : nullptr) {
        std::string beside = std::string(base) + "TimGM6mb.sf2";
        SDL_free(base);
        if (fileExists(beside)) found = beside;
    }
#endif
    return found;
}

// Without a sound card the game still runs with SDL's silent dummy driver,
// so effects and music keep their timing; that is said once, on stderr.
bool sdlAudioOpen(std::string&)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    if (audio.device != Device::CLOSED) return true;
    audio.soundFont = sdlFindSoundFont();
    // Read by the OpenMP runtime as FluidSynth loads it, on the opener: its
    // threads then sleep when idle instead of spinning. Set here, before any
    // other thread could read the environment meanwhile.
#ifndef _WIN32 // the Windows FluidSynth has no OpenMP
    setenv("OMP_WAIT_POLICY", "passive", 0);
#endif
    audio.device = Device::OPENING;
    audio.opener = std::thread([] {
        openInBackground();
        SDL_TLSCleanup(); // SDL keeps an error text per thread; this one is not SDL's own
    });
    std::atexit(sdlAudioSettle); // never leave at exit with the opener inside SDL
    return true;
}

void sdlAudioSettle()
{
    if (audio.opener.joinable()) audio.opener.join();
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

void sdlAllocatePcmSlots(int count)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    freeSlots();
    audio.slots.resize(size_t(count));
    if (audio.device != Device::OPEN) return;
    mixer.Mix_AllocateChannels(count);
    mixer.Mix_Volume(-1, mixerVolume(platformOptions().effectVolume));
}

void sdlSetVolumes(int musicPercent, int effectPercent)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    if (audio.device != Device::OPEN) return; // the opener reads the options
    mixer.Mix_Volume(-1, mixerVolume(effectPercent));
    if (audio.synth)
        synth.fluid_synth_set_gain(audio.synth, float(mixerVolume(musicPercent)) / MIX_MAX_VOLUME);
}

bool sdlLoadPcm(int index, const PcmFormat& format, const uint8_t* data, size_t size,
                std::string& error)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    if (index < 0 || index >= int(audio.slots.size())) {
        error = "no such slot";
        return false;
    }
    if (audio.device == Device::OPEN) freeSlot(index);
    Slot& slot = audio.slots[size_t(index)];
    slot = Slot();
    // Refused now, as the conversion would, even before the device is open.
    if (format.blockAlign == 0 || format.samplesPerSecond == 0 ||
        size / format.blockAlign > uint64_t(PCM_MAX_SECONDS) * format.samplesPerSecond) {
        error = "an effect longer than " + std::to_string(PCM_MAX_SECONDS) + " seconds";
        return false;
    }
    slot.format = format;
    slot.loaded.assign(data, data + size);
    if (audio.device != Device::OPEN) return true; // converted when the device is open
    return convertSlot(slot, error);
}

size_t sdlPcmBytesKept()
{
    std::lock_guard<std::mutex> hold(audio.lock);
    size_t bytes = 0;
    for (const Slot& slot : audio.slots)
        bytes += slot.pcm.capacity() + slot.loaded.capacity();
    return bytes;
}

bool sdlPlayPcm(int index)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    if (index < 0 || index >= int(audio.slots.size())) return false;
    const Slot& slot = audio.slots[size_t(index)];
    if (slot.chunk) {
        mixer.Mix_PlayChannelTimed(index, slot.chunk, 0, -1);
        return true;
    }
    // Asked for before the device was open, or with none: not heard, but
    // played all the same.
    return (audio.device == Device::OPENING || audio.device == Device::SILENT) &&
           !slot.loaded.empty();
}

void sdlStopAllPcm()
{
    std::lock_guard<std::mutex> hold(audio.lock);
    if (audio.device == Device::OPEN && !audio.slots.empty()) mixer.Mix_HaltChannel(-1);
}

// The effects end here; the device stays open for the music.
void sdlReleaseAudio()
{
    std::lock_guard<std::mutex> hold(audio.lock);
    freeSlots();
    if (audio.device == Device::OPEN) mixer.Mix_AllocateChannels(0);
}

bool sdlMusicOpen(std::string& error)
{
    if (audio.soundFont.empty()) {
        error = "no SoundFont found (set --soundfont or SDL_SOUNDFONTS, or install "
                "timgm6mb-soundfont)";
        return false;
    }
    return true;
}

bool sdlPlayMidi(const uint8_t* data, size_t size, int plays, std::string& error)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    stopPlayer();
    audio.piecePlays = 0;
    // A standard MIDI file, or one wrapped in RIFF (RMID): from its header on.
    static const uint8_t HEADER[] = {'M', 'T', 'h', 'd'};
    const uint8_t* header = size >= 4 && std::memcmp(data, "RIFF", 4) == 0
                                ? std::search(data, data + size, HEADER, HEADER + 4)
                                : data;
    if (header == data + size || size - size_t(header - data) < 14 ||
        std::memcmp(header, "MThd", 4) != 0) {
        error = "not a MIDI file";
        return false;
    }
    audio.pieceBytes.assign(header, data + size);
    audio.piecePlays = plays;
    // Without a synthesizer (still opening, or a silent device) the piece
    // counts as playing; nobody hears it.
    if (!audio.synth) return true;
    if (startPlayer(error)) return true;
    audio.piecePlays = 0;
    return false;
}

void sdlStopMidi()
{
    std::lock_guard<std::mutex> hold(audio.lock);
    stopPlayer();
    audio.piecePlays = 0;
}

int sdlMusicPlays()
{
    std::lock_guard<std::mutex> hold(audio.lock);
    return audio.piecePlays;
}
