// sdlAudioLibraries.cpp -- SDL2_mixer and FluidSynth opened by name at run time.
#include "platform/sdl/sdlAudioLibraries.h"

#include <dlfcn.h>

MixerCalls mixer;
SynthCalls synth;

namespace {

bool open(const char* file, void*& library, std::string& error)
{
    if (!library) library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library) return true;
    const char* why = dlerror();
    error = why ? why : std::string("cannot load ") + file;
    return false;
}

// Each call of the list found in the library, or the name of one that is not.
#define RAVMEL_BIND_CALL(name)                                                                     \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));                    \
    if (!found.name) {                                                                             \
        error = "no " #name " in it";                                                              \
        return false;                                                                              \
    }

} // namespace

bool loadMixer(std::string& error)
{
    static void* library = nullptr;
    if (mixer.Mix_HookMusic) return true;
    if (!open("libSDL2_mixer-2.0.so.0", library, error)) return false;
    MixerCalls found;
    RAVMEL_MIXER_CALLS(RAVMEL_BIND_CALL)
    mixer = found;
    return true;
}

bool loadSynth(std::string& error)
{
    static void* library = nullptr;
    if (synth.fluid_player_stop) return true;
    if (!open("libfluidsynth.so.3", library, error)) return false;
    SynthCalls found;
    RAVMEL_SYNTH_CALLS(RAVMEL_BIND_CALL)
    found.omp_set_num_threads =
        reinterpret_cast<void (*)(int)>(dlsym(library, "omp_set_num_threads"));
    synth = found;
    return true;
}
