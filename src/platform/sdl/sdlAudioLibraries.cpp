// sdlAudioLibraries.cpp -- SDL2_mixer and FluidSynth opened by name at run time.
#include "platform/sdl/sdlAudioLibraries.h"

#ifdef _WIN32
#include <SDL_loadso.h>
#else
#include <dlfcn.h>
#endif

// Fills the two tables of function pointers through which sdlAudio.cpp calls the mixer and the
// synthesizer. Each loader opens its library, looks the listed names up into a local table and
// copies that over the global one only when complete. Until then the pointers are null, so a
// loader must succeed before its table is used.
MixerCalls mixer;
SynthCalls synth;

namespace {

#ifdef _WIN32
const char* const MIXER_LIBRARY = "SDL2_mixer.dll";
const char* const SYNTH_LIBRARY = "libfluidsynth-3.dll";

bool open(const char* file, void*& library, std::string& error)
{
    if (!library) library = SDL_LoadObject(file);
    if (library) return true;
    error = SDL_GetError();
    return false;
}

void* call(void* library, const char* name)
{
    return SDL_LoadFunction(library, name);
}
#else
const char* const MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";
const char* const SYNTH_LIBRARY = "libfluidsynth.so.3";

bool open(const char* file, void*& library, std::string& error)
{
    // RTLD_NOW makes unresolved functions fail here, with a reason, instead of at some later call.
    if (!library) library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library) return true;
    const char* why = dlerror();
    error = why ? why : std::string("cannot load ") + file;
    return false;
}

void* call(void* library, const char* name)
{
    return dlsym(library, name);
}
#endif

// Each call of the list found in the library, or the name of one that is not.
#define RAVMEL_BIND_CALL(name)                                                                     \
    found.name = reinterpret_cast<decltype(found.name)>(call(library, #name));                     \
    if (!found.name) {                                                                             \
        error = "no " #name " in it";                                                              \
        return false;                                                                              \
    }

} // namespace

bool loadMixer(std::string& error)
{
    // Outlives a failed lookup, so another try reuses the open library.
    static void* library = nullptr;
    if (mixer.Mix_HookMusic) return true;
    if (!open(MIXER_LIBRARY, library, error)) return false;
    MixerCalls found;
    // A missing name returns from within this list, with an error such as "no Mix_Volume in it",
    // and `mixer` stays null.
    RAVMEL_MIXER_CALLS(RAVMEL_BIND_CALL)
    mixer = found;
    return true;
}

bool loadSynth(std::string& error)
{
    static void* library = nullptr;
    if (synth.fluid_player_stop) return true;
    if (!open(SYNTH_LIBRARY, library, error)) return false;
    SynthCalls found;
    // omp_set_num_threads stays out of the list because its absence is no failure: makeSynth tests
    // it for null.
    RAVMEL_SYNTH_CALLS(RAVMEL_BIND_CALL)
    found.omp_set_num_threads =
        reinterpret_cast<void (*)(int)>(call(library, "omp_set_num_threads"));
    synth = found;
    return true;
}
